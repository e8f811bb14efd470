/*
 * Keeps one advertising service in each world's statics, starting with the null service, so Of can
 * return a reference that needs no null test.
 */
#include "game/accounts/AdvertisingService.hpp"

#include "engine/core/World.hpp"
#include "game/accounts/NullAdvertisingService.hpp"

namespace game {

namespace {
struct ServiceSlot {
    std::unique_ptr<AdvertisingService> service = std::make_unique<NullAdvertisingService>();
};
}  // namespace

void AdvertisingService::Use(engine::World& world, std::unique_ptr<AdvertisingService> service) {
    // A null argument puts the null service back, so the slot stays filled. The old service is
    // destroyed here, so references taken from Of earlier must not be kept.
    world.Statics<ServiceSlot>().service =
        service ? std::move(service) : std::make_unique<NullAdvertisingService>();
}

AdvertisingService& AdvertisingService::Of(engine::World& world) {
    return *world.Statics<ServiceSlot>().service;
}

}  // namespace game
