/*
 * Starts a texture load for an image and applies the result only if the image still exists when
 * the load reports back.
 */
#include "game/accounts/SkinIcon.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/AssetLoads.hpp"
#include "engine/present/ui/Image.hpp"

namespace game {

void LoadSkinImage(const std::string& address, engine::Ref<engine::Image> image,
                   const std::string& failure) {
    engine::Image* target = image.Get();
    if (!target) return;
    engine::World& world = target->GetWorld();
    engine::AssetLoads::LoadTexture(
        world, address, engine::Ref<engine::Component>(target),
        [&world, image, address, failure](engine::AssetLoads::Status status) {
            // Resolved again because the image can be destroyed during the load.
            engine::Image* shown = image.Get();
            if (!shown) return;
            if (status != engine::AssetLoads::Status::Succeeded)
                return world.GetLog().Error(failure + engine::AssetLoads::StatusName(status));
            // The region is reset along with the sprite, so an earlier crop does not carry over to
            // the new texture.
            shown->sprite = address;
            shown->uvRect = {0, 0, 1, 1};
        });
}

}  // namespace game
