#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Ref.hpp"
#include "game/building/MaintenanceCost.hpp"
#include "game/world/UpkeepCabinet.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BlockInfo;
class InCabinetScript;
class MaintenanceViewer;

// A cabinet's privilege area (server): the blocks it claims around it and all linked to them,
// and their upkeep, charged every half hour from the cabinet's storage.
class BuildingAreaScript : public engine::Component, public UpkeepCabinet {
public:
    static constexpr std::int32_t PeriodsPerDay = 48;

    // Authored fields: "maintenanceResources" (item ids of wood, stone, metal), "targetLayer"
    // (layer names searched for blocks), "sphereRadius", "resourceDisplaySlotTemplate" (the
    // template of one cost row of the upkeep view).
    void Configure(const engine::FieldReader& fields) override;

    // Server: claims the blocks within `sphereRadius` on `targetLayer` that no cabinet holds.
    void FindObjectsInSphere();
    // Server: the release walk: keeps the claimed blocks that still reach a block within the
    // sphere through their links, releases the rest.
    void AutoSetOffCause();
    bool ScarcityCheckWood() override;
    bool ScarcityCheckStone() override;
    bool ScarcityCheckMetal() override;
    // Server: the period's charge (when `writeOff`), then one walk over the claimed blocks that
    // repairs them (when `writeOff`) and hands each to `visit`.
    void SettlePeriod(bool writeOff, const std::function<void(UpkeepBlock&)>& visit) override;
    // Server: recomputes the three daily costs and stocks and sends them to the viewer.
    void PrepareMaintenanceResources(MaintenanceViewer& targetCabinetOpener);
    // Client: draws the upkeep view from the six numbers last received into
    // `BuildingMaintenanceCostsPanel` and `buildingMaintenanceTime`.
    void CountMaintenanceTime();

    // Whether `block` is one of the claimed blocks.
    bool Holds(const BlockInfo& block) const { return claimed.contains(&block); }
    // The claim and its end; only the block's claim and removal steps call these.
    void Claim(BlockInfo& block);
    void Forget(const BlockInfo& block);
    // A claimed block's upkeep changed (an upgrade).
    void UpdateCost(const BlockInfo& block);

    std::array<std::int32_t, 3> maintenanceResources{-1, -1, -1};
    std::string resourceDisplaySlotTemplate;
    engine::Ref<engine::GameObject> BuildingMaintenanceCostsPanel;
    engine::Ref<engine::Text> buildingMaintenanceTime;
    engine::Ref<InCabinetScript> inCabinetScript;
    engine::Layers::Mask targetLayer = engine::Layers::Bit(engine::Layers::Block);
    std::vector<engine::Ref<BlockInfo>> blocksInSphere;  // in claim order
    std::string ownerAccountID;
    std::vector<std::string> additionalAuthorized;
    float sphereRadius = 25;
    std::int32_t woodMaintenanceCost = 0, stoneMaintenanceCost = 0, metalMaintenanceCost = 0;
    std::int32_t woodCounted = 0, stoneCounted = 0, metalCounted = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Stock and daily cost of material i (0 wood, 1 stone, 2 metal), stored in the fields.
    bool ScarcityCheck(int material);
    std::int32_t Stock(int material) const;
    std::int32_t DailyCost(int material) const;
    std::int32_t& CostField(int material);
    std::int32_t& CountedField(int material);
    // One period's charge from the storage, from the costs the three checks left.
    void CallResourceWriteOff();
    void WriteOff(int material, std::int32_t charge);
    void Count(const MaintenanceCost& cost, int sign);
    std::vector<BlockInfo*> BlocksWithin();
    engine::Routine ClaimOnceOwned();

    // The claimed blocks, each with the upkeep counted for it in `dailyCosts`.
    std::unordered_map<const BlockInfo*, MaintenanceCost> claimed;
    // The claimed blocks' daily upkeep per item, kept as blocks come, go and change, so that a
    // pass need not walk the blocks to count it.
    struct ItemCost {
        std::int32_t item;
        std::int64_t amount;
    };
    std::vector<ItemCost> dailyCosts;
    bool onServer = false;
};

}  // namespace game
