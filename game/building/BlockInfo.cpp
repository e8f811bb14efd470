/*
 * Takes a block from its authored fields to its collapse. Configure reads the fields, Awake
 * resolves children and enters the block in the server's registry and grid, and Start sets its
 * health and looks for a cabinet. Links run both ways: currentlyConnectedTo names what holds the
 * block up, the other connected lists name what hangs on it. Stability is worked out from the
 * supports, so when a block goes, OnDestroy unhooks it and queues its dependants in
 * StabilitySpread, whose recomputation may destroy further blocks. Ownership by a cabinet spreads
 * along the same links.
 */
#include "game/building/BlockInfo.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "game/building/BlockGrid.hpp"
#include "game/building/BlockRegistry.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/CabinetSearch.hpp"
#include "game/building/DamageRule.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/ReleaseWalks.hpp"
#include "game/building/StabilitySpread.hpp"
#include "game/core/WorldObjectStreaming.hpp"

namespace game {
namespace {

constexpr float kMarkSeconds = 300;

// Door frames count as walls throughout the stability rules.
bool IsWall(const BlockInfo& block) {
    const std::string& tag = block.GetGameObject().Tag();
    return tag == "Wall" || tag == "DoorFrame";
}

bool HasWallSupport(const BlockInfo& block) {
    return std::any_of(block.currentlyConnectedTo.begin(), block.currentlyConnectedTo.end(),
                       [](const BlockInfo::Link& link) { return link && IsWall(*link); });
}

// Removes at most one link. OnDestroy uses the answer to learn which list held the block and
// whether a dependant really lost something.
bool RemoveLink(std::vector<BlockInfo::Link>& list, const BlockInfo* block) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const BlockInfo::Link& link) { return link.Target() == block; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

struct Outcome {
    float value;
    bool fromFoundation;  // a wall on a foundation: never too weak
};

// A base gives a flat 70; otherwise 0.7 of the strongest wall, so walls stacked on a base hold 70,
// 49, 34.3 and so on. Ceilings count only when there is no wall: a wall of 10 beside a ceiling of
// 80 gives 7.
Outcome WallStability(const BlockInfo& block) {
    // -1 means none met, which keeps a support of stability 0 distinct from no support.
    float walls = -1, ceilings = -1;
    for (const auto& link : block.currentlyConnectedTo) {
        const BlockInfo* support = link.Get();
        if (!support) continue;
        const std::string& tag = support->GetGameObject().Tag();
        if (tag == "Base") return {70, true};
        if (IsWall(*support)) walls = std::max(walls, support->stability);
        if (tag == "Ceiling") ceilings = std::max(ceilings, support->stability);
    }
    if (walls >= 0) return {0.7f * walls, false};
    if (ceilings >= 0) return {0.7f * ceilings, false};
    return {0, false};
}

// Each wall adds a quarter of the strongest one: walls of 70 and 49 give 0.25 * 2 * 70 = 35, and
// four walls pass on the strongest in full. Neighbouring ceilings matter only when there is no
// wall.
Outcome CeilingStability(const BlockInfo& block) {
    int walls = 0;
    float highestWall = 0, highestCeiling = 0;
    bool anyCeiling = false;
    for (const auto& link : block.currentlyConnectedTo) {
        const BlockInfo* support = link.Get();
        if (!support) continue;
        if (IsWall(*support)) {
            highestWall = walls++ ? std::max(highestWall, support->stability) : support->stability;
        } else if (support->GetGameObject().Tag() == "Ceiling") {
            // A neighbour helps only if it rests on a wall itself, so ceilings cannot carry one
            // another in a chain away from the walls. A walled neighbour of 35 gives 8.75.
            const float contribution = HasWallSupport(*support) ? support->stability : 0;
            highestCeiling = anyCeiling ? std::max(highestCeiling, contribution) : contribution;
            anyCeiling = true;
        }
    }
    if (walls > 0) return {0.25f * static_cast<float>(walls) * highestWall, false};
    if (anyCeiling) return {0.25f * highestCeiling, false};
    return {0, false};
}

// Layers a new block's cabinet search leaves out: pick-up volumes and connection probes.
constexpr engine::Layers::Mask kCabinetSearchMask =
    engine::Layers::All & ~(engine::Layers::Bit(engine::Layers::ItemsPickUpChecker) |
                            engine::Layers::Bit(engine::Layers::BaseConnection) |
                            engine::Layers::Bit(engine::Layers::WallConnection) |
                            engine::Layers::Bit(engine::Layers::CeilingConnection) |
                            engine::Layers::Bit(engine::Layers::DoorConnection) |
                            engine::Layers::Bit(engine::Layers::StairsConnection));

// Serves both the maintenance cost and the upgrade steps, which share the item and amount members.
// Both must be whole numbers; an amount of 2.5 goes to Fail.
template <class Cost>
void ReadCost(const engine::FieldReader& fields, std::string_view name, const nlohmann::json& raw,
              Cost& out) {
    if (!raw.is_object() || !raw.contains("item") || !raw.contains("amount") ||
        !raw["item"].is_number_integer() || !raw["amount"].is_number_integer())
        fields.Fail(name, "expected {\"item\": id, \"amount\": n}");
    out.item = raw["item"].get<std::int32_t>();
    out.amount = raw["amount"].get<std::int32_t>();
}

// The first live link alone decides, and its stability passes on without loss.
Outcome StairsStability(const BlockInfo& block) {
    for (const auto& link : block.currentlyConnectedTo)
        if (const BlockInfo* support = link.Get()) return {support->stability, false};
    return {0, false};
}

}  // namespace

void BlockInfo::Configure(const engine::FieldReader& fields) {
    // The shared definition is read-only and may serve other blocks, so the fields are read into a
    // copy, which Share exchanges for a common one at the end. Values that differ from block to
    // block, such as level and health, go straight into members.
    BlockDefinition read = *definition;
    fields.Read("destroyFX_assetReference", read.destroyFX_assetReference);
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("assetReferenceNameList", read.assetReferenceNameList);
    fields.Read("buildingName", read.buildingName);
    fields.Read("buildingLevel", buildingLevel);
    nlohmann::json raw;
    if (fields.Read("maintenanceCost", raw))
        ReadCost(fields, "maintenanceCost", raw, maintenanceCost);
    if (fields.Read("upgradeResource", raw)) {
        if (!raw.is_array()) fields.Fail("upgradeResource", "expected a list");
        // Sized to the authored list first, so earlier steps are replaced and not added to.
        read.upgradeResource.assign(raw.size(), UpgradeResource{});
        for (std::size_t i = 0; i < raw.size(); ++i)
            ReadCost(fields, "upgradeResource", raw[i], read.upgradeResource[i]);
    }
    fields.Read("startBuildingHealth", startBuildingHealth);
    fields.Read("stability", stability);
    fields.Read("col", read.colPath);
    fields.Read("clientParts", read.clientParts);
    fields.Read("doorConnectionPoints", read.doorPointPaths);
    definition = BlockDefinition::Share(std::move(read));
}

void BlockInfo::Awake() {
    // The role is remembered here because OnDestroy must undo exactly what Awake did, even if the
    // server has stopped by then.
    onServer = GetWorld().ServerActive();
    if (!definition->colPath.empty())
        if (engine::GameObject* child = GetGameObject().FindChild(definition->colPath))
            col = child->GetComponent<engine::Collider>();
    for (const std::string& path : definition->doorPointPaths)
        if (engine::GameObject* point = GetGameObject().FindChild(path))
            doorConnectionPoints.emplace_back(*point);
    if (!onServer) return;
    BlockRegistry::RegisterBlock(GetWorld(), this);
    BlockGrid::Of(GetWorld()).Add(*this);
}

void BlockInfo::Start() {
    if (!onServer) {
        // A client copy gives up the probe's collider and gets its own parts instead; health,
        // stability and cabinets are left to the server.
        GetWorld().Destroy(col.Get());
        if (!definition->clientParts.empty())
            engine::Assets::Of(GetWorld()).Instantiate(definition->clientParts, &GetGameObject());
        return;
    }
    startTime = static_cast<float>(GetWorld().GetClock().Time());
    buildingHealth = startBuildingHealth;
    // RecomputeStability has no rule for bases, so this value stays and walls can build on it.
    if (GetGameObject().CompareTag("Base")) stability = 100;
    SearchCabinets();
}

// The first cabinet in the search's order claims the block.
void BlockInfo::SearchCabinets() {
    for (BuildingAreaScript* cabinet :
         CabinetSearch::Touching(GetWorld(), GetTransform().Position(), CabinetSearchRadius,
                                 kCabinetSearchMask, engine::TriggerQuery::Collide))
        AutoSetOwner(cabinet->GetGameObject());
}

void BlockInfo::AutoSetOwner(engine::GameObject& cab) {
    if (!engine::RoleGuard::Server(GetWorld(), "void BlockInfo::AutoSetOwner(GameObject)")) return;
    BuildingAreaScript* area = cab.GetComponent<BuildingAreaScript>();
    if (!area) return;
    // Depth first, in the order the links were made, on a worklist instead of by recursion.
    std::vector<BlockInfo*> work{this};
    while (!work.empty()) {
        BlockInfo* block = work.back();
        work.pop_back();
        // A block that already has an owner ends the walk in that direction, so a claim does not
        // cross into another cabinet's blocks. Holds also stops the walk from going round in
        // circles.
        if (block->cabinetOwner || area->Holds(*block) || block->GetGameObject().IsDestroying())
            continue;
        area->Claim(*block);
        // The worklist is taken from its end, so things are pushed backwards: links w1, w2 go on
        // as w2, w1 and w1 is handled first. For the same reason bases, pushed last, come before
        // walls and ceilings.
        for (auto* list :
             {&block->connectedCeilings, &block->connectedWalls, &block->connectedBases})
            for (auto link = list->rbegin(); link != list->rend(); ++link)
                if (BlockInfo* next = link->Get()) work.push_back(next);
    }
}

// Collects the connected blocks without touching their owners. `caused` is the visited mark and is
// still set on return, so another walk passes these blocks over until it is cleared. Results are
// appended to whatever `reached` already holds.
void BlockInfo::AutoResetOwner(std::vector<BlockInfo*>& reached) {
    std::vector<BlockInfo*> work{this};
    while (!work.empty()) {
        BlockInfo* block = work.back();
        work.pop_back();
        if (block->willBeDestroyed || block->caused || block->GetGameObject().IsDestroying())
            continue;
        block->caused = true;
        reached.push_back(block);
        for (auto* list :
             {&block->connectedBases, &block->connectedWalls, &block->connectedCeilings})
            for (const auto& link : *list)
                if (BlockInfo* next = link.Get()) work.push_back(next);
    }
}

// The block leaves its cabinet's area now; the area's release walk runs once at the end of the
// frame, after every removal of the frame.
void BlockInfo::LeaveCabinet() {
    engine::GameObject* cabinet = cabinetOwner.Get();
    if (!cabinet) return;
    if (BuildingAreaScript* area = cabinet->GetComponent<BuildingAreaScript>()) {
        area->Forget(*this);
        ReleaseWalks::Of(GetWorld()).Request(*area);
    }
}

void BlockInfo::SetMaintenanceCost(const MaintenanceCost& cost) {
    // Stored before the cabinet is told, since UpdateCost is handed the block and not the new
    // cost.
    maintenanceCost = cost;
    if (engine::GameObject* cabinet = cabinetOwner.Get())
        if (BuildingAreaScript* area = cabinet->GetComponent<BuildingAreaScript>())
            area->UpdateCost(*this);
}

void BlockInfo::TakeDamage(float damage) {
    if (!engine::RoleGuard::Server(GetWorld(), "void BlockInfo::TakeDamage(float)")) return;
    // A false answer from the rule ends the hit here, before the health is looked at.
    if (!DamageRule::Apply(buildingHealth, accumulatedDamage, damage)) return;
    if (buildingHealth <= 0) DestroyBlock();
}

void BlockInfo::DestroyBlock() {
    if (!engine::RoleGuard::Server(GetWorld(), "void BlockInfo::DestroyBlock()")) return;
    engine::GameObject& object = GetGameObject();
    // Once: later hits in the frame, and blocks already going by other means, do nothing.
    if (removalStarted || object.IsDestroying()) return;
    // Set before the calls below, so that a call coming back here through them returns at once.
    removalStarted = true;
    // Streaming hears of it first, while the object has not yet been handed to the network for
    // destruction.
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(GetWorld()))
        streaming->StartDestroyingBlock(object);
    engine::NetworkServer::Of(GetWorld()).Destroy(object);
}

// The block is queued instead of being computed on the spot, so this takes the same path as the
// collapse in OnDestroy.
void BlockInfo::CalculateStability() {
    if (!engine::RoleGuard::Server(GetWorld(), "void BlockInfo::CalculateStability()")) return;
    StabilitySpread& spread = StabilitySpread::Of(GetWorld());
    spread.Queue(*this);
    spread.Run();
}

// Answers whether the value changed. A block that falls below 1 is destroyed from here, so callers
// must expect that as a side effect.
bool BlockInfo::RecomputeStability() {
    const float before = stability;
    const std::string& tag = GetGameObject().Tag();
    // Tags without a rule below keep their value, and the flag set here exempts them from the
    // weakness check.
    Outcome outcome{stability, true};
    if (IsWall(*this))
        outcome = WallStability(*this);
    else if (tag == "Ceiling")
        outcome = CeilingStability(*this);
    else if (tag == "Stairs")
        outcome = StairsStability(*this);
    stability = outcome.value;
    // For example, a wall on a ceiling of 4.375 holds 3.06; a ceiling on that wall alone gets 0.77
    // and falls.
    if (!outcome.fromFoundation && stability < 1) {
        GetWorld().GetLog().Info("Not enough stable for: " + GetGameObject().Name());
        DestroyBlock();
    }
    return stability != before;
}

void BlockInfo::SetMarkDamaged() {
    // Each new hit restarts the five minutes, but only the first starts the countdown; a second
    // routine would make the time run twice as fast.
    timeToRepairPrivilege = kMarkSeconds;
    if (damaged) return;
    damaged = true;
    StartRoutine(CountDownMark());
}

engine::Routine BlockInfo::CountDownMark() {
    while (damaged) {
        // Waits before it subtracts, so the mark lasts 300 steps of a second after the latest hit,
        // give or take the step under way.
        co_await engine::WaitSeconds{1};
        timeToRepairPrivilege -= 1;
        if (timeToRepairPrivilege <= 0) damaged = false;
    }
}

float BlockInfo::GetElapsedTime() {
    // Start sets startTime on the server only, so the result is the block's age there.
    const float elapsed = static_cast<float>(GetWorld().GetClock().Time()) - startTime;
    GetWorld().GetLog().Info(std::to_string(elapsed));
    return elapsed;
}

void BlockInfo::InstantiateTileAsset() {
    // The position is taken now, the rotation only when the effect arrives.
    const engine::Vec3 at = GetTransform().Position();
    _operationHandle =
        engine::Assets::Of(GetWorld())
            .InstantiateAsync(definition->destroyFX_assetReference,
                              engine::Ref<engine::Component>(*this),
                              [this, at](engine::GameObject* effect) {
                                  // Without an effect the block stays; it is destroyed only once
                                  // the effect stands in its place.
                                  if (!effect) return;
                                  effect->GetTransform().SetPosition(at);
                                  effect->GetTransform().SetRotation(GetTransform().Rotation());
                                  _tileAsset = effect;
                                  GetWorld().Destroy(&GetGameObject());
                              });
}

// The order matters: the block leaves the registry and grid, then its cabinet, then its supports,
// and only then are its dependants judged, so none of them can still count on it.
void BlockInfo::OnDestroy() {
    if (!onServer) return;
    engine::World& world = GetWorld();
    BlockRegistry::UnregisterBlock(world, this);
    BlockGrid::Of(world).Remove(*this);
    // Makes AutoResetOwner pass this block over, so ownership is not traced through it.
    willBeDestroyed = true;
    LeaveCabinet();
    for (const auto& link : currentlyConnectedTo)
        if (BlockInfo* support = link.Get())
            if (!RemoveLink(support->connectedBases, this) &&
                !RemoveLink(support->connectedWalls, this))
                RemoveLink(support->connectedCeilings, this);
    // The collapse cascade: what rested on this block loses it and is recomputed, lowest first.
    StabilitySpread& spread = StabilitySpread::Of(world);
    for (auto* list : {&connectedBases, &connectedWalls, &connectedCeilings})
        for (const auto& link : *list)
            if (BlockInfo* resting = link.Get(); resting && resting != this)
                if (RemoveLink(resting->currentlyConnectedTo, this)) spread.Queue(*resting);
    spread.Run();
    // Stairs do not wait for a stability result: losing any one prop brings them down, even if
    // another support remains.
    for (const auto& link : connectedStairs) {
        BlockInfo* stairs = link.Get();
        if (stairs && !stairs->GetGameObject().IsDestroying()) {
            world.GetLog().Info("Stairs has been destroying because prop is missing");
            stairs->DestroyBlock();
        }
    }
    // Deployed objects and the door have no stability of their own here, so they go directly with
    // the block.
    for (const auto& link : connectedObjects)
        if (engine::GameObject* object = link.Get())
            if (ObjectInfo* deployable = object->GetComponent<ObjectInfo>())
                deployable->DestroyObject();
    if (engine::GameObject* door = activeDoor.Get())
        if (ObjectInfo* deployable = door->GetComponent<ObjectInfo>()) deployable->DestroyObject();
}

}  // namespace game
