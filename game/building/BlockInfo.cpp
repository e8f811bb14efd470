#include "game/building/BlockInfo.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BlockRegistry.hpp"
#include "game/building/StabilitySpread.hpp"
#include "game/core/WorldObjectStreaming.hpp"

namespace game {
namespace {

constexpr float kMarkSeconds = 300;

bool IsWall(const BlockInfo& block) {
    const std::string& tag = block.GetGameObject().Tag();
    return tag == "Wall" || tag == "DoorFrame";
}

bool HasWallSupport(const BlockInfo& block) {
    return std::any_of(block.currentlyConnectedTo.begin(), block.currentlyConnectedTo.end(),
                       [](const BlockInfo::Link& link) { return link && IsWall(*link); });
}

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

Outcome WallStability(const BlockInfo& block) {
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
            const float contribution = HasWallSupport(*support) ? support->stability : 0;
            highestCeiling = anyCeiling ? std::max(highestCeiling, contribution) : contribution;
            anyCeiling = true;
        }
    }
    if (walls > 0) return {0.25f * static_cast<float>(walls) * highestWall, false};
    if (anyCeiling) return {0.25f * highestCeiling, false};
    return {0, false};
}

Outcome StairsStability(const BlockInfo& block) {
    for (const auto& link : block.currentlyConnectedTo)
        if (const BlockInfo* support = link.Get()) return {support->stability, false};
    return {0, false};
}

}  // namespace

void BlockInfo::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("buildingName", buildingName);
    fields.Read("buildingLevel", buildingLevel);
    fields.Read("startBuildingHealth", startBuildingHealth);
    fields.Read("stability", stability);
}

void BlockInfo::Awake() {
    onServer = GetWorld().ServerActive();
    if (onServer) BlockRegistry::RegisterBlock(GetWorld(), this);
}

void BlockInfo::Start() {
    if (!onServer) return;
    startTime = static_cast<float>(GetWorld().GetClock().Time());
    buildingHealth = startBuildingHealth;
    if (GetGameObject().CompareTag("Base")) stability = 100;
}

void BlockInfo::TakeDamage(float damage) {
    if (!engine::RoleGuard::Server(GetWorld(), "void BlockInfo::TakeDamage(float)")) return;
    if (!std::isfinite(damage) || damage < 0) return;
    const float whole = std::trunc(damage);
    double taken = whole;
    accumulatedDamage = (damage - whole) + accumulatedDamage;
    if (accumulatedDamage >= 1) {
        const float carried = std::trunc(accumulatedDamage);
        taken += carried;
        accumulatedDamage -= carried;
    }
    // Health has no lower bound in play; the integer only must not wrap.
    const double left = static_cast<double>(buildingHealth) - taken;
    buildingHealth = static_cast<std::int32_t>(
        std::max(left, static_cast<double>(std::numeric_limits<std::int32_t>::min())));
    if (buildingHealth <= 0) DestroyBlock();
}

void BlockInfo::DestroyBlock() {
    if (!engine::RoleGuard::Server(GetWorld(), "void BlockInfo::DestroyBlock()")) return;
    engine::GameObject& object = GetGameObject();
    // Once: later hits in the frame, and blocks already going by other means, do nothing.
    if (removalStarted || object.IsDestroying()) return;
    removalStarted = true;
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(GetWorld()))
        streaming->StartDestroyingBlock(object);
    engine::NetworkServer::Of(GetWorld()).Destroy(object);
}

void BlockInfo::CalculateStability() {
    if (!engine::RoleGuard::Server(GetWorld(), "void BlockInfo::CalculateStability()")) return;
    StabilitySpread& spread = StabilitySpread::Of(GetWorld());
    spread.Queue(*this);
    spread.Run();
}

bool BlockInfo::RecomputeStability() {
    const float before = stability;
    const std::string& tag = GetGameObject().Tag();
    Outcome outcome{stability, true};
    if (IsWall(*this))
        outcome = WallStability(*this);
    else if (tag == "Ceiling")
        outcome = CeilingStability(*this);
    else if (tag == "Stairs")
        outcome = StairsStability(*this);
    stability = outcome.value;
    if (!outcome.fromFoundation && stability < 1) {
        GetWorld().GetLog().Info("Not enough stable for: " + GetGameObject().Name());
        DestroyBlock();
    }
    return stability != before;
}

void BlockInfo::SetMarkDamaged() {
    timeToRepairPrivilege = kMarkSeconds;
    if (damaged) return;
    damaged = true;
    StartRoutine(CountDownMark());
}

engine::Routine BlockInfo::CountDownMark() {
    while (damaged) {
        co_await engine::WaitSeconds{1};
        timeToRepairPrivilege -= 1;
        if (timeToRepairPrivilege <= 0) damaged = false;
    }
}

float BlockInfo::GetElapsedTime() {
    const float elapsed = static_cast<float>(GetWorld().GetClock().Time()) - startTime;
    GetWorld().GetLog().Info(std::to_string(elapsed));
    return elapsed;
}

void BlockInfo::InstantiateTileAsset() {
    GetWorld().Destroy(&GetGameObject());
}

void BlockInfo::OnDestroy() {
    if (!onServer) return;
    engine::World& world = GetWorld();
    BlockRegistry::UnregisterBlock(world, this);
    willBeDestroyed = true;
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
    for (const auto& link : connectedStairs) {
        BlockInfo* stairs = link.Get();
        if (stairs && !stairs->GetGameObject().IsDestroying()) {
            world.GetLog().Info("Stairs has been destroying because prop is missing");
            stairs->DestroyBlock();
        }
    }
}

}  // namespace game
