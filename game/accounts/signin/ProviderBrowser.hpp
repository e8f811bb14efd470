#pragma once

#include <string>

namespace game {

// Where the provider's sign-in page opens: the system browser on a phone; in headless runs and
// tests a plain HTTP client that plays the player's part.
class ProviderBrowser {
public:
    virtual ~ProviderBrowser() = default;
    // False when the page could not be opened.
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace game
