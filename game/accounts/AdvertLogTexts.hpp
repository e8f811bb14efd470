#pragma once

#include <string>

namespace game {

// What one kind of advert logs: the outcome of its load and the events of a loaded one.
struct AdvertLogTexts {
    std::string loadFailed;  // followed by the error's text
    bool loadFailedIsError = true;
    std::string loaded;  // followed by the advert's response information when asked
    bool loadedShowsResponse = false;
    std::string paid, paidEnd;  // before and after "<value> <currency>"
    std::string impression, clicked, opened, closed;
    std::string failedToOpen;  // an error, followed by the error's text
};

}  // namespace game
