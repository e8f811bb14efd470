/*
 * Keeps the provider component in a per-world slot that shares its ownership; Of hands out a bare
 * pointer, null until Use has installed one.
 */
#include "game/accounts/signin/ProviderSignIn.hpp"

#include "engine/core/World.hpp"

namespace game {

namespace {
struct ProviderSlot {
    std::shared_ptr<ProviderSignIn> component;
};
}  // namespace

void ProviderSignIn::Use(engine::World& world, std::shared_ptr<ProviderSignIn> component) {
    world.Statics<ProviderSlot>().component = std::move(component);
}

ProviderSignIn* ProviderSignIn::Of(engine::World& world) {
    return world.Statics<ProviderSlot>().component.get();
}

}  // namespace game
