/*
 * Initializes the world's AdvertisingService with a callback that ignores the result.
 */
#include "game/accounts/AdInitialize.hpp"

#include "game/accounts/AdvertisingService.hpp"

namespace game {

void AdInitialize::Awake() {
    AdvertisingService::Of(GetWorld()).Initialize([](bool) {});
}

}  // namespace game
