#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

struct Inventory_Script;

// A timed explosive (thrown grenade, satchel charge). Every role makes its own copy and counts
// its own fuse: the server's copy deals the damage, a client's shows the blast and plays its
// sound. Damage comes from the explosive's item only.
class Explosion : public engine::Component {
public:
    static constexpr std::size_t HitCapacity = 100;

    // Authored fields: "explosionRadius", "explosionDelay", "explosionEffect", "audioSource",
    // "itemInfo" (item id), "targetLayers" (mask), "ApplyDamageOnlyForPlayer".
    void Configure(const engine::FieldReader& fields) override;

    float explosionRadius = 5;
    float explosionDelay = 5;
    // The blast's overlap results; colliders beyond the buffer are not seen.
    std::array<engine::Collider*, HitCapacity> hits{};
    // Roots already damaged by this blast (at most one per found collider).
    std::array<const engine::GameObject*, HitCapacity> damagedObjects{};
    std::size_t damagedCount = 0;
    std::string explosionEffect;
    std::string audioSource;
    const Inventory_Script* itemInfo = nullptr;
    engine::Layers::Mask targetLayers = 0;
    bool ApplyDamageOnlyForPlayer = false;
    engine::Ref<engine::GameObject> targetAttachedObject;  // server: what a charge sticks to

    // Server: damages what the blast reaches unhidden, then destroys the explosive.
    void Explode();
    // Server: damage to what one collider belongs to, characters included.
    void ApplyDamage(engine::Collider& hit);
    // Server: the same for blocks and deployables only (the stuck target's own share).
    void ApplyDamageForTarget(engine::Collider& hit);
    // Whether a line from the position meets the collider first at one of five points of its
    // bounds (centre, up and down, right and left).
    bool IsAnyPointVisible(const engine::Vec3& explosionPosition, engine::Collider& hit);

protected:
    void Start() override;

private:
    engine::Routine Fuse();
    // Whether the ray from `from` to `point` first meets `target` or nothing.
    bool Reaches(const engine::Vec3& from, const engine::Vec3& point,
                 const engine::Collider& target);
    bool AlreadyDamaged(const engine::GameObject& root) const;

    int itemId = -1;
};

}  // namespace game
