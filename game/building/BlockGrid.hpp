#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {
class BoxCollider;
class Collider;
class World;
}  // namespace engine

namespace game {

class BlockInfo;

// The server's live blocks in uniform columns of the ground plane, so that a search around a point
// costs what lies near the point, however many blocks the world holds. A block joins with the
// colliders it has when it wakes and leaves when it goes; searches judge those colliders as the
// physics' sphere query does and name each block once, in object order.
class BlockGrid {
public:
    static constexpr float CellSize = 8;

    // Which colliders of a block count: those on its own object, or also those of its parts
    // (children without a record of their own, such as a door frame's posts).
    enum class Parts { Own, All };

    static BlockGrid& Of(engine::World& world);

    void Add(BlockInfo& block);
    void Remove(BlockInfo& block);

    // The blocks with a counted collider on `mask` touching the sphere, ordered by object id.
    std::vector<BlockInfo*> Touching(const engine::Vec3& centre, float radius,
                                     engine::Layers::Mask mask, engine::TriggerQuery triggers,
                                     Parts parts) const;
    // The same blocks in no particular order, until `visit` answers true; true when it did.
    bool Visit(const engine::Vec3& centre, float radius, engine::Layers::Mask mask,
               engine::TriggerQuery triggers, Parts parts,
               const std::function<bool(BlockInfo&)>& visit) const;

private:
    struct Part {
        engine::Ref<engine::Collider> collider;
        const engine::BoxCollider* box;  // the collider, when it is a box
        bool own;
    };
    struct Entry {
        BlockInfo* block;
        std::uint64_t id;
        engine::Vec3 at;
        float reach;  // from `at` to the farthest point of its colliders
        std::vector<Part> colliders;
    };
    using Key = std::int64_t;

    static std::int32_t Column(float coordinate);
    static Key KeyOf(std::int32_t x, std::int32_t z);
    bool Counts(const Entry& entry, const engine::Vec3& centre, float radius,
                engine::Layers::Mask mask, engine::TriggerQuery triggers, Parts parts) const;
    // Calls visit(entry) for each counted entry until it answers true.
    bool VisitEntries(const engine::Vec3& centre, float radius, engine::Layers::Mask mask,
                      engine::TriggerQuery triggers, Parts parts,
                      const std::function<bool(const Entry&)>& visit) const;

    std::unordered_map<Key, std::vector<Entry>> cells;
    float widestReach = 0;
};

}  // namespace game
