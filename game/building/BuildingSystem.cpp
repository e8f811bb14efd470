/*
 * Places building blocks in two halves joined by a command. On the owning client `MovePreview`
 * carries a preview along the aim, and `PlaceBlock` checks area and wood before sending the
 * request. The server trusts none of that: it validates the request, stands a blueprint at the
 * pose for a short while, judges it, checks again, takes the wood and only then spawns the block.
 * Both halves share `Cost`, `WoodHeld` and `ConnectionLayer`, so that they agree on price and
 * snapping.
 */
#include "game/building/BuildingSystem.hpp"

#include <cmath>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingBlock.hpp"
#include "game/building/BuildingInspection.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/CollisionChecker.hpp"
#include "game/building/ConnectionPoints.hpp"
#include "game/building/ScreenAim.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {
namespace {

constexpr engine::Layers::Mask kBlocks =
    engine::Layers::Bit(engine::Layers::Block) | engine::Layers::Bit(engine::Layers::DoorFrame);
constexpr float kFoundationHalfHeight = 0.5f;
constexpr float kGroundTolerance = 0.3f;

// Solid colliders in a turned box; triggers are left out. A full buffer may hide further hits, so
// the query repeats with four times the room until a slot stays free.
std::vector<engine::Collider*> Overlapping(engine::World& world, const engine::Vec3& centre,
                                           const engine::Vec3& halfExtents,
                                           const engine::Quat& turn, engine::Layers::Mask mask) {
    std::vector<engine::Collider*> found(64);
    std::size_t count = 0;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    while ((count = physics.OverlapBox(centre, halfExtents, turn, found, mask,
                                       engine::TriggerQuery::Ignore)) == found.size())
        found.resize(found.size() * 4);
    found.resize(count);
    return found;
}

const BlockInfo* LiveBlock(const engine::Collider* collider) {
    const engine::GameObject& object = collider->GetGameObject();
    const BlockInfo* block = object.GetComponent<BlockInfo>();
    // The collider may sit on a child of the block, hence the search upwards. A block already
    // marked `willBeDestroyed` counts as gone and does not hold its place.
    if (!block) block = object.GetComponentInParent<BlockInfo>();
    return block && !block->willBeDestroyed ? block : nullptr;
}

// The blueprint's test box: where the block will stand and how large it is.
const engine::BoxCollider* TestBox(const engine::GameObject& blueprint) {
    const auto* checker = blueprint.GetComponentInChildren<CollisionChecker>(true);
    const engine::GameObject& holder = checker ? checker->GetGameObject() : blueprint;
    return holder.GetComponent<engine::BoxCollider>();
}

}  // namespace

BuildingSystem::BuildingSystem() {
    // A hand presses place a few times a second at most; each request holds a blueprint test.
    RegisterCommand("CmdRequestToPlaceBlock", &BuildingSystem::CmdRequestToPlaceBlock,
                    engine::CallBudget::Calls(4, 8));
    RegisterTargetRpc("TargetDeductionItemInfo", &BuildingSystem::TargetDeductionItemInfo);
}

// Any of these may be absent from the object, which is why each use of the references tests for
// null.
void BuildingSystem::Awake() {
    engine::GameObject& self = GetGameObject();
    inventorySync = self.GetComponent<InventorySync>();
    inventoryManager = self.GetComponent<InventoryManager>();
    buildingInspection = self.GetComponent<BuildingInspection>();
    buildingToolsScript = self.GetComponent<BuildingToolsScript>();
    quickslotInventory = self.GetComponent<QuickslotInventory>();
}

void BuildingSystem::OnEnable() {
    if (!IsClient() || !IsOwned()) return;
    // The loading sequence switches the owner's copy on once; the screens above reach it then.
    BlockPlacementSwitch::Install(*this, *this);
    // Only one placement mode may own the aim, so deployables go off before the block preview
    // appears.
    if (BuildingInspection* inspection = buildingInspection.Get())
        inspection->SetDeployablePlacementEnabled(false);
    if (QuickslotInventory* hotBar = quickslotInventory.Get())
        hotBar->ShowOnly(hotBar->ModelIndex(QuickslotInventory::BuildingPlanName));
    ChangeBuildingBlock();
}

void BuildingSystem::OnDisable() {
    // `BuildingInspection` takes a zero point as nothing aimed, so after switching on again no
    // question goes out about a stale point before the first hit.
    currentRayPosition = engine::Vec3(0);
    if (engine::GameObject* preview = _buildingBlockOnScene.Get()) GetWorld().Destroy(preview);
    _buildingBlockOnScene = nullptr;
    if (QuickslotInventory* hotBar = quickslotInventory.Get(); hotBar && IsClient() && IsOwned())
        hotBar->CheckItemInHand();
}

// The layer whose connection points a preview snaps to, or -1 for a tag that has none. The client
// uses it to choose what the aim ray can hit and the server to look up a matching point, so a new
// kind of block must be added here for both.
int BuildingSystem::ConnectionLayer(std::string_view previewTag) {
    if (previewTag == "BaseSquare" || previewTag == "BaseTriangle")
        return engine::Layers::BaseConnection;
    if (previewTag == "Wall" || previewTag == "Door") return engine::Layers::WallConnection;
    if (previewTag == "CeilingSquare" || previewTag == "CeilingTriangle")
        return engine::Layers::CeilingConnection;
    if (previewTag == "Stairs") return engine::Layers::StairsConnection;
    return -1;
}

bool BuildingSystem::CanPlace() const {
    const engine::GameObject* preview = _buildingBlockOnScene.Get();
    const BuildingBlock* block = preview ? preview->GetComponent<BuildingBlock>() : nullptr;
    return block && block->canPlace;
}

void BuildingSystem::ChangeBuildingBlock() {
    // With no block chosen the present preview, if any, is left alone.
    if (currentBuildingBlock.empty()) return;
    engine::World& world = GetWorld();
    if (engine::GameObject* old = _buildingBlockOnScene.Get()) world.Destroy(old);
    engine::GameObject* preview = engine::Assets::Of(world).Instantiate(
        currentBuildingBlock, GetTransform().Position(), GetTransform().Rotation());
    _buildingBlockOnScene = preview;
    if (!preview) return;
    // A tag without a connection layer leaves `_connectionType` at its former value.
    if (const int layer = ConnectionLayer(preview->Tag()); layer >= 0) _connectionType = layer;
}

void BuildingSystem::Update() {
    if (IsClient() && IsOwned()) MovePreview();
}

// The state with nowhere to build: the preview hangs `FloatDistance` along the aim, painted red,
// with no connection and `canPlace` off. `currentRayPosition` is not touched and keeps the last
// hit.
void BuildingSystem::Float(const engine::Vec3& origin, const engine::Vec3& direction, float yaw) {
    engine::GameObject* preview = _buildingBlockOnScene.Get();
    BuildingBlock* block = preview ? preview->GetComponent<BuildingBlock>() : nullptr;
    if (!block) return;
    preview->GetTransform().SetPosition(origin + direction * FloatDistance);
    preview->GetTransform().SetRotation(engine::EulerDegrees(0, yaw, 0));
    _blockConnection = nullptr;
    block->canPlace = false;
    block->UpdateMaterials();
}

void BuildingSystem::MovePreview() {
    engine::World& world = GetWorld();
    const std::optional<ScreenAim> aim = ScreenAim::Of(world);
    if (!aim) return;
    const engine::Ray& ray = aim->ray;
    const float yaw = aim->yaw;
    // The ray meets only `terrainLayers` and the connection points of the current kind of block,
    // so other colliders do not stop it.
    const engine::Layers::Mask mask =
        terrainLayers | (_connectionType >= 0 ? engine::Layers::Bit(_connectionType) : 0u);
    const auto hit =
        engine::PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction, ReachDistance, mask);
    if (!hit) return Float(ray.origin, ray.direction, yaw);
    // Must be stored before the enemy area check below returns. `BuildingInspection` asks about
    // this point, so if it stopped moving in an enemy area, the flag would never clear when the
    // player aims elsewhere.
    currentRayPosition = hit->point;
    if (!_buildingBlockOnScene.Get()) ChangeBuildingBlock();
    engine::GameObject* preview = _buildingBlockOnScene.Get();
    BuildingBlock* block = preview ? preview->GetComponent<BuildingBlock>() : nullptr;
    if (!block) return;
    const BuildingInspection* inspection = buildingInspection.Get();
    if (inspection && inspection->enemyArea) return Float(ray.origin, ray.direction, yaw);
    // A hit can come without a collider; the object it names, possibly null, is then used instead.
    engine::GameObject* target = hit->collider ? &hit->collider->GetGameObject() : hit->object;
    if (target && target->Layer() == _connectionType) {
        block->TargetConnectionToObject = target;
        const bool square =
            (preview->Tag() == "BaseSquare" && _connectionType == engine::Layers::BaseConnection) ||
            (preview->Tag() == "CeilingSquare" &&
             _connectionType == engine::Layers::CeilingConnection);
        // Square foundations and ceilings take their pose from the connection point's first child
        // where it has one, other blocks from the point itself.
        engine::GameObject* snap = square && target->ChildCount() ? target->Child(0) : target;
        const float turn = buildingToolsScript ? buildingToolsScript->targetYRotation : 0;
        preview->GetTransform().SetPosition(snap->GetTransform().Position());
        // Multiplied on the right, the chosen turn goes about the snap point's own upright axis
        // rather than the world's.
        preview->GetTransform().SetRotation(snap->GetTransform().Rotation() *
                                            engine::EulerDegrees(0, turn, 0));
        _blockConnection = snap;
        if (square) return;
        block->CheckCanPlace();
        if (block->isBase && !block->isOnTerrain) block->canPlace = false;
    } else {
        _blockConnection = nullptr;
        preview->GetTransform().SetPosition(hit->point);
        preview->GetTransform().SetRotation(engine::EulerDegrees(0, yaw, 0));
        block->CheckCanPlace();
        // Away from a connection point only a foundation touching terrain may stand; a wall or
        // ceiling aimed at open ground stays refused.
        if (!block->isBase || !block->isOnTerrain) block->canPlace = false;
    }
    // `CheckCanPlace` has already painted the preview, but the lines after it may have withdrawn
    // permission, so the colour is set again.
    block->UpdateMaterials();
}

void BuildingSystem::PlaceBlock() {
    const engine::GameObject* preview = _buildingBlockOnScene.Get();
    // `rfind` with position 0 tests whether the name starts with the prefix. What follows the
    // prefix is the block name the server looks up, so a template without it cannot be requested.
    if (!preview || currentBuildingBlock.rfind(PreviewPrefix, 0) != 0) return;
    const engine::Vec3 forward = preview->GetTransform().Forward();
    PlaceBlock(currentBuildingBlock.substr(PreviewPrefix.size()),
               preview->GetTransform().Position(), ScreenAim::YawOf(forward));
    ChangeBuildingBlock();
}

void BuildingSystem::SetBlockPlacementEnabled(bool on) {
    SetEnabled(on);
}

// The wood price by name: 50 if it contains "half" or "Door", otherwise 100. The search is case
// sensitive, so "Half" would cost 100. The client's check, the server's check and the charge all
// use this one rule.
int BuildingSystem::Cost(std::string_view blockName) {
    const bool half = blockName.find("half") != std::string_view::npos ||
                      blockName.find("Door") != std::string_view::npos;
    return half ? 50 : 100;
}

// Adds up the wood over all slots, so two stacks of 60 count as 120 and pay for a block of 100.
// Without an inventory the answer is 0, which refuses every block.
int BuildingSystem::WoodHeld() const {
    const InventoryManager* inventory = inventoryManager.Get();
    if (!inventory) return 0;
    int held = 0;
    for (const auto& ref : inventory->slots)
        if (const InventorySlot* slot = ref.Get();
            slot && slot->Item() && slot->Item()->itemName == WoodName)
            held += slot->amount;
    return held;
}

// Phone ---------------------------------------------------------------------------------------

void BuildingSystem::PlaceBlock(const std::string& blockName, const engine::Vec3& position,
                                float yaw) {
    engine::World& world = GetWorld();
    const BuildingInspection* inspection = buildingInspection.Get();
    // Played before the checks, so the player gets an immediate response even when the request is
    // then refused.
    if (inspection) inspection->PlayPlaceEffect(position, engine::EulerDegrees(0, yaw, 0));
    if (inspection && inspection->enemyArea) {
        HUDMessage::ShowMessage(world, "Close to enemy's building");
        return;
    }
    const int cost = Cost(blockName);
    if (WoodHeld() < cost) {
        const std::string text = "Not enough wood(" + std::to_string(cost) + ")";
        HUDMessage::ShowMessage(world, text);
        world.GetLog().Info(text);
        return;
    }
    // `fmod` keeps the sign of its input, so negative angles need the extra step: -90 stays -90
    // and becomes 270, while 450 becomes 90.
    float turn = std::fmod(yaw, 360.f);
    if (turn < 0) turn += 360;
    SendCommand(&BuildingSystem::CmdRequestToPlaceBlock, blockName, position.x, position.y,
                position.z, turn);
}

void BuildingSystem::TargetDeductionItemInfo(const std::string& warning) {
    HUDMessage::ShowMessage(GetWorld(), warning);
}

// Server --------------------------------------------------------------------------------------

void BuildingSystem::CmdRequestToPlaceBlock(const std::string& blockName, float posX, float posY,
                                            float posZ, float rotationY) {
    engine::World& world = GetWorld();
    const auto& tables = world.Statics<WorldContent>().tables;
    Request request;
    // Only names in the content table go further; the name came from a peer, so it is logged
    // through `PeerText`.
    request.block = tables ? tables->FindWoodBlock(blockName) : nullptr;
    if (!request.block) {
        world.GetLog().Error("Block with name " + engine::Log::PeerText(blockName) + " not found.");
        return;
    }
    request.blueprint = tables->FindBlueprintBlock(blockName);
    request.position = engine::Vec3(posX, posY, posZ);
    // NaN would slip through the reach test in `Refusal`, because every comparison with it is
    // false, so non-finite numbers end here.
    if (!engine::IsFinite(request.position) || !std::isfinite(rotationY)) return;
    // Brought into range again, since the command need not have come through `PlaceBlock`.
    request.yaw = std::fmod(rotationY, 360.f);
    if (request.yaw < 0) request.yaw += 360;
    // `pending` counts this player's blueprints now under test, which bounds how many can stand in
    // the world at once.
    if (pending >= MaxPending) {
        world.GetLog().Warning("CmdRequestToPlaceBlock dropped: too many under test");
        return;
    }
    // Refusing here spares the cost of a blueprint for requests that are plainly out of reach, in
    // an enemy area or unpaid.
    if (const std::string refusal = Refusal(request); !refusal.empty()) return Refuse(refusal);
    ++pending;
    StartRoutine(PlaceWhenTested(request));
}

// The reason to refuse, or an empty string when reach, area and wood all allow the block. It
// changes nothing, so it can run both before the blueprint test and again after it.
std::string BuildingSystem::Refusal(const Request& request) const {
    const float reach = ReachDistance + ReachSlack;
    const engine::Vec3 from = GetTransform().Position();
    if (glm::distance(from, request.position) > reach) return "Block placement blocked";
    const ClientInfo* client = GetGameObject().GetComponent<ClientInfo>();
    const std::string account = client ? client->PlayerId : "";
    if (AreaRule::Judge(GetWorld(), account, request.position) == AreaRule::Answer::Enemy)
        return "Block placement blocked";
    const int cost = Cost(request.block->name);
    if (WoodHeld() < cost) return "Not enough wood(" + std::to_string(cost) + ")";
    return "";
}

void BuildingSystem::Refuse(const std::string& warning) {
    GetWorld().GetLog().Info(warning);
    // The player may have left while the blueprint was under test; the refusal is then only
    // logged.
    if (OwnerConnection() != engine::kNoConnection)
        SendTarget(&BuildingSystem::TargetDeductionItemInfo, warning);
}

bool BuildingSystem::Supported(const std::string& previewTag, bool foundation,
                               const engine::Vec3& pose, const engine::Vec3& centre) const {
    engine::World& world = GetWorld();
    // The server has no ground colliders: a foundation touches the ground by the map's heights.
    if (foundation) {
        const std::optional<float> ground =
            engine::MyTransformSync::GroundHeightAt(world, centre.x, centre.z);
        // The allowed gap between the box's centre and the ground is 0.5 + 0.3 = 0.8 either way.
        // With the centre at 10.6, ground at 10.0 passes (0.6) and ground at 9.7 does not (0.9).
        // Where the map gives no height, the foundation is refused.
        return ground && std::abs(*ground - centre.y) <= kFoundationHalfHeight + kGroundTolerance;
    }
    // Anything else stands where the phone snaps it: at a connection point of its layer.
    const int layer = ConnectionLayer(previewTag);
    // Compares the requested pose, not the box's centre, because the pose is what the client
    // copied from the connection point.
    return layer >= 0 && ConnectionPoints::Offers(world, layer, pose);
}

// Takes the request by value: the routine outlives the command that started it, and a reference
// would dangle after the wait.
engine::Routine BuildingSystem::PlaceWhenTested(Request request) {
    engine::World& world = GetWorld();
    const engine::Quat turn = engine::EulerDegrees(0, request.yaw, 0);
    // Held through a `Ref` because the blueprint can be destroyed during the wait, in which case
    // `Get` returns null below.
    engine::Ref<engine::GameObject> blueprint(engine::Assets::Of(world).Instantiate(
        request.blueprint->templateKey, request.position, turn));
    // The pause gives the blueprint time to gather the contacts that `CheckCanPlace` judges.
    co_await engine::WaitSeconds{TestSeconds};
    // Given back before the first exit, so that every path below frees the slot.
    --pending;
    engine::GameObject* copy = blueprint.Get();
    BuildingBlock* test = copy ? copy->GetComponent<BuildingBlock>() : nullptr;
    const engine::BoxCollider* box = copy ? TestBox(*copy) : nullptr;
    if (!test || !box) {
        if (copy) world.Destroy(copy);
        co_return;
    }
    test->CheckCanPlace();
    world.GetLog().Info(" Try place info: " + std::string(test->canPlace ? "True" : "False") +
                        " | " + std::to_string(test->detectedColliders.size()));
    // The placed block is centred where the blueprint's test box is (walls, door frames and
    // stairs start at their bottom).
    const engine::Vec3 centre = box->GetTransform().Position() + turn * box->Center();
    // `Size` is the full extent, whereas the overlap query expects half of it.
    const engine::Vec3 halfExtents = box->Size() * 0.5f;
    const bool foundation = test->isBase;
    const std::string tag = copy->Tag();
    bool free = test->canPlace;
    // Everything needed from the blueprint is copied by now; `test`, `box` and `copy` must not be
    // used after this.
    world.Destroy(copy);
    // Blocks spawned while this one was under test (a twin request's among them) stand in the
    // way too; the blueprint's trigger contacts have not seen them yet.
    for (const engine::Collider* other : Overlapping(world, centre, halfExtents, turn, kBlocks))
        if (LiveBlock(other)) free = false;
    // Asked a second time because during the wait the player may have walked off or spent the
    // wood, or the land may have been claimed.
    std::string refusal = free ? Refusal(request) : "Block placement blocked";
    if (refusal.empty() && !Supported(tag, foundation, request.position, centre))
        refusal = "Block placement blocked";
    if (!refusal.empty()) {
        Refuse(refusal);
        co_return;
    }
    const int cost = Cost(request.block->name);
    InventorySync* sync = inventorySync.Get();
    // Payment comes before the spawn, so a block appears only once the deduction reports at least
    // the full cost.
    if (!sync || sync->DeductionOfSlot(std::string(WoodName), cost) < cost) co_return;
    // Spawned at the box's centre, not at `request.position`, since the two differ for blocks
    // whose preview starts at the bottom.
    engine::NetworkServer::Of(world).Spawn(request.block->templateKey, centre, turn,
                                           {.hidden = true});
}

}  // namespace game
