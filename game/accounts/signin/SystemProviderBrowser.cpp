/*
 * Passes the address to the engine's link opener and returns its answer.
 */
#include "game/accounts/signin/SystemProviderBrowser.hpp"

#include "engine/platform/UrlOpener.hpp"

namespace game {

bool SystemProviderBrowser::Open(const std::string& url) {
    return engine::OpenUrl(world, url);
}

}  // namespace game
