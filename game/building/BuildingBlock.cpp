/*
 * Decides whether a preview or blueprint may stand where it is and paints it to match. The
 * overlapping colliders arrive through `Detect`, `CheckCanPlace` sorts them into ground and
 * obstacles, and the verdict ends up in `canPlace`, from which `UpdateMaterials` picks the colour.
 * `CheckCanPlace` runs no overlap query itself, so its answer is only as fresh as
 * `detectedColliders`.
 */
#include "game/building/BuildingBlock.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/render/MeshRenderer.hpp"

namespace game {
namespace {

void ReadMaterial(const engine::FieldReader& fields, std::string_view name, engine::Material& out) {
    nlohmann::json raw;
    // An absent field leaves `out` as it was. A present one gets a reader of its own, so that
    // `CheckAllRead` covers the nested material fields too.
    if (!fields.Read(name, raw)) return;
    if (!raw.is_object()) fields.Fail(name, "expected material fields");
    engine::FieldReader material(raw, std::string(name));
    out.Configure(material);
    material.CheckAllRead();
}

}  // namespace

void BuildingBlock::Configure(const engine::FieldReader& fields) {
    ReadMaterial(fields, "greenMaterial", _greenMaterial);
    ReadMaterial(fields, "redMaterial", _redMaterial);
    fields.Read("colliderExtents", _colliderExtents);
    fields.Read("isBase", isBase);
    fields.Read("canPlaceOnTerrain", canPlaceOnTerrain);
    fields.Read("isObject", isObject);
    fields.Read("isLadder", isLadder);
    fields.Read("isDoor", isDoor);
    std::vector<std::string> corners;
    if (fields.Read("checkCorners", corners)) {
        // `std::copy` has no bound of its own and `cornerPaths` holds exactly four entries, so the
        // count is compared before the copy.
        if (corners.size() != cornerPaths.size())
            fields.Fail("checkCorners", "expected four child paths");
        std::copy(corners.begin(), corners.end(), cornerPaths.begin());
    }
}

void BuildingBlock::Awake() {
    // An empty path leaves its corner null, and a null corner fails the block test in
    // `IsBottomOnLayer`.
    for (std::size_t i = 0; i < cornerPaths.size(); ++i)
        if (!cornerPaths[i].empty()) checkCorners[i] = GetGameObject().FindChild(cornerPaths[i]);
}

void BuildingBlock::Start() {
    for (engine::MeshRenderer* renderer :
         GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        _meshRenderers.emplace_back(renderer);
}

void BuildingBlock::CheckCanPlace() {
    std::vector<engine::Collider*> blocking;
    const bool groundAllowed = isBase || canPlaceOnTerrain;
    // `isOnTerrain` is reset and set only for pieces allowed on the ground. For the others terrain
    // counts as an obstacle like any collider: a wall touching terrain gets one entry in
    // `blocking` and cannot be placed.
    if (groundAllowed) isOnTerrain = false;
    for (const auto& ref : detectedColliders) {
        engine::Collider* collider = ref.Get();
        // A collider may have been destroyed since it was detected; its reference then reads null.
        if (!collider) continue;
        if (groundAllowed && collider->GetGameObject().Layer() == engine::Layers::Terrain)
            isOnTerrain = true;
        else
            blocking.push_back(collider);
    }
    // A phone's foundation must touch the ground; the server's blueprint stands where the phone
    // put it.
    if (GetWorld().ServerActive() || !isBase || isOnTerrain)
        canPlace = blocking.empty();
    else
        canPlace = false;
    // The support test can only withdraw permission: a supported deployable with an obstacle in it
    // stays refused.
    if (isObject && !IsBottomOnLayer()) canPlace = false;
    UpdateMaterials();
}

bool BuildingBlock::IsBottomOnLayer() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    // For pieces allowed on the ground, one corner with terrain within 0.15 below it is enough.
    // Otherwise the test goes on to blocks, where a single corner without one within 0.1 fails the
    // whole piece.
    if (canPlaceOnTerrain)
        for (const auto& corner : checkCorners)
            if (engine::GameObject* point = corner.Get())
                if (physics.Raycast(point->GetTransform().Position(), {0, -1, 0}, 0.15f,
                                    engine::Layers::Bit(engine::Layers::Terrain)))
                    return true;
    const engine::Vec3 direction = isLadder ? engine::Vec3{0, 0, 1} : engine::Vec3{0, -1, 0};
    for (const auto& corner : checkCorners) {
        engine::GameObject* point = corner.Get();
        if (!point || !physics.Raycast(point->GetTransform().Position(), direction, 0.1f,
                                       engine::Layers::Bit(engine::Layers::Block)))
            return false;
    }
    return true;
}

bool BuildingBlock::InTheWay(const engine::Collider& collider) const {
    const engine::GameObject& object = collider.GetGameObject();
    if ((OverlapMask & engine::Layers::Bit(object.Layer())) == 0 ||
        object.Layer() == engine::Layers::BlockPlan)
        return false;
    return &object != &GetGameObject() && !object.GetTransform().IsChildOf(GetGameObject());
}

void BuildingBlock::UpdateMaterials() {
    for (const auto& ref : _meshRenderers)
        if (engine::MeshRenderer* renderer = ref.Get())
            renderer->material = canPlace ? _greenMaterial : _redMaterial;
}

std::vector<engine::Collider*> BuildingBlock::OverlapAt(const engine::Vec3& centre,
                                                        const engine::Vec3& halfExtents,
                                                        engine::Layers::Mask mask) const {
    std::vector<engine::Collider*> found(64);
    std::size_t count = 0;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    // A completely filled buffer may have cut the result short, so the query is repeated with four
    // times the room (64, 256, 1024) until a slot stays free.
    while ((count = physics.OverlapBox(centre, halfExtents, GetTransform().Rotation(), found,
                                       mask)) == found.size())
        found.resize(found.size() * 4);
    // The unused tail must go before the filter below, which dereferences every entry.
    found.resize(count);
    // The preview's own colliders are not in its way.
    std::erase_if(found, [this](engine::Collider* collider) {
        engine::GameObject& object = collider->GetGameObject();
        return &object == &GetGameObject() || object.GetTransform().IsChildOf(GetGameObject());
    });
    return found;
}

void BuildingBlock::Detect(const std::vector<engine::Collider*>& colliders) {
    detectedColliders.assign(colliders.begin(), colliders.end());
}

}  // namespace game
