#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/accounts/signin/ProviderBrowser.hpp"

namespace game {

// Plays the player's part on the provider's pages over plain HTTP, for headless runs and tests:
// loads the chooser, follows the link of one identity (by its place in the list) or Cancel,
// and then the provider's redirect back to the phone.
class HeadlessProviderBrowser : public ProviderBrowser {
public:
    static constexpr int kCancel = -1;
    static constexpr std::size_t kMaxPageBytes = 64 * 1024;

    explicit HeadlessProviderBrowser(int choice) : choice(choice) {}
    ~HeadlessProviderBrowser() override;

    void Choose(int next) { choice = next; }
    bool Open(const std::string& url) override;

private:
    void Visit(std::string url, int chosen);

    int choice;
    std::mutex mutex;
    std::vector<std::thread> visits;
};

}  // namespace game
