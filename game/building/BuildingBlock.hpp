#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/render/Material.hpp"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

// A block or deployable preview, and the server's blueprint of a block: the colliders it
// overlaps decide whether it may be placed, shown green or red. The same test runs on phones and
// on the server.
class BuildingBlock : public engine::Component {
public:
    // The layers a direct overlap test leaves out: pick-up volumes, the players' streaming
    // volumes and the five connection layers.
    static constexpr engine::Layers::Mask OverlapMask =
        engine::Layers::All & ~(engine::Layers::Bit(engine::Layers::ItemsPickUpChecker) |
                                engine::Layers::Bit(engine::Layers::PlayerManager) |
                                engine::Layers::Bit(engine::Layers::BaseConnection) |
                                engine::Layers::Bit(engine::Layers::WallConnection) |
                                engine::Layers::Bit(engine::Layers::CeilingConnection) |
                                engine::Layers::Bit(engine::Layers::DoorConnection) |
                                engine::Layers::Bit(engine::Layers::StairsConnection));

    // Authored fields: "greenMaterial", "redMaterial" (material fields), "colliderExtents",
    // "isBase", "canPlaceOnTerrain", "isObject", "isLadder", "isDoor", "checkCorners" (four
    // child paths).
    void Configure(const engine::FieldReader& fields) override;

    // Recomputes `isOnTerrain` and `canPlace` and repaints.
    void CheckCanPlace();
    // The support test of deployables: on the ground, or with all four corners on a block.
    bool IsBottomOnLayer();
    void UpdateMaterials();
    // Whether a collider the preview touches keeps it from being placed: not one of its own,
    // nor a helper volume (streaming, pick-up and connection volumes, which the server has
    // around every player), nor another request's blueprint (placed blocks are tested once they
    // stand).
    bool InTheWay(const engine::Collider& collider) const;
    bool CheckTerrainRule() const { return isOnTerrain; }

    engine::Ref<engine::GameObject> TargetConnectionToObject;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
    engine::Material _greenMaterial, _redMaterial;
    std::vector<engine::Ref<engine::Collider>> detectedColliders;
    engine::Vec3 _colliderExtents{0};
    bool isBase = false;
    bool canPlaceOnTerrain = false;
    bool canPlace = false;
    bool isOnTerrain = false;
    bool isObject = false;
    bool isLadder = false;
    bool isDoor = false;
    std::array<engine::Ref<engine::GameObject>, 4> checkCorners;

protected:
    void Awake() override;
    void Start() override;
    // The colliders in a box at `centre` turned with the preview, on `mask`.
    std::vector<engine::Collider*> OverlapAt(const engine::Vec3& centre,
                                             const engine::Vec3& halfExtents,
                                             engine::Layers::Mask mask) const;
    void Detect(const std::vector<engine::Collider*>& colliders);

private:
    std::array<std::string, 4> cornerPaths;
};

}  // namespace game
