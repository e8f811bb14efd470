/*
 * Runs a cabinet's claim on the blocks around it and the upkeep they cost. Once an owner is named,
 * the server searches the sphere and lets each free block spread the claim through its links;
 * every claim comes back through Claim, which records the block and adds its cost to daily totals
 * per item. The scarcity checks store cost and stock in shared fields, and SettlePeriod charges
 * the storage from those cost fields before it repairs blocks. A release walk drops blocks no
 * longer linked to the area, and destruction of the cabinet frees the rest. The same fields feed
 * the maintenance display.
 */
#include "game/building/BuildingAreaScript.hpp"

#include <algorithm>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/BlockGrid.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/CabinetRegistry.hpp"
#include "game/building/InCabinetScript.hpp"
#include "game/building/MaintenanceTime.hpp"
#include "game/building/MaintenanceViewer.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {
namespace {

// These index maintenanceResources, so the authored list has to keep the order wood, stone, metal.
constexpr int kWood = 0, kStone = 1, kMetal = 2;

// Keeps the whole-number division by PeriodsPerDay from turning a small cost into nothing: a daily
// cost of 1 becomes PeriodsPerDay and so 1 per period. Zero stays zero, so an unused material
// remains free.
std::int32_t RaisedToOnePerPeriod(std::int32_t daily) {
    return daily != 0 && daily < BuildingAreaScript::PeriodsPerDay
               ? BuildingAreaScript::PeriodsPerDay
               : daily;
}

}  // namespace

void BuildingAreaScript::Configure(const engine::FieldReader& fields) {
    std::vector<int> resources;
    if (fields.Read("maintenanceResources", resources)) {
        if (resources.size() != maintenanceResources.size())
            fields.Fail("maintenanceResources", "must name wood, stone and metal");
        std::copy(resources.begin(), resources.end(), maintenanceResources.begin());
    }
    std::vector<std::string> layers;
    if (fields.Read("targetLayer", layers)) {
        // Authored layers replace the default mask instead of adding to it; without the field the
        // default stays.
        targetLayer = 0;
        for (const std::string& name : layers) {
            const auto layer = engine::Layers::FromName(name);
            if (!layer) fields.Fail("targetLayer", "names no layer \"" + name + "\"");
            targetLayer |= engine::Layers::Bit(*layer);
        }
    }
    fields.Read("sphereRadius", sphereRadius);
    fields.Read("resourceDisplaySlotTemplate", resourceDisplaySlotTemplate);
}

void BuildingAreaScript::Awake() {
    // The role is stored because Start and OnDestroy both depend on it, and OnDestroy has to match
    // the registration made here.
    onServer = GetWorld().ServerActive();
    inCabinetScript = GetGameObject().GetComponent<InCabinetScript>();
    if (onServer) CabinetRegistry::RegisterCabinet(GetWorld(), this);
}

void BuildingAreaScript::Start() {
    if (onServer) StartRoutine(ClaimOnceOwned());
}

// The place command names the owner before the cabinet starts; the claim waits for it.
engine::Routine BuildingAreaScript::ClaimOnceOwned() {
    engine::WaitUntil owned{[this] { return !ownerAccountID.empty(); }};
    co_await owned;
    FindObjectsInSphere();
}

// The starting set for both the claim and the release walk. Both must begin from the same blocks,
// or a block claimed by one could be released by the other.
std::vector<BlockInfo*> BuildingAreaScript::BlocksWithin() {
    std::vector<BlockInfo*> blocks =
        BlockGrid::Of(GetWorld())
            .Touching(GetTransform().Position(), sphereRadius, targetLayer,
                      engine::TriggerQuery::Collide, BlockGrid::Parts::Own);
    std::erase_if(
        blocks, [](const BlockInfo* block) { return block->GetGameObject().CompareTag("DoorIn"); });
    return blocks;
}

void BuildingAreaScript::FindObjectsInSphere() {
    if (!engine::RoleGuard::Server(GetWorld(), "void BuildingAreaScript::FindObjectsInSphere()"))
        return;
    // The test is made per block inside the loop, because an earlier AutoSetOwner can already have
    // claimed later blocks of this list through their links. A block private to another cabinet is
    // left alone.
    for (BlockInfo* block : BlocksWithin())
        if (!Holds(*block) && !block->isPrivated) block->AutoSetOwner(GetGameObject());
}

void BuildingAreaScript::Claim(BlockInfo& block) {
    // The cost is copied into the record, and counted only when the block is new there, so a
    // repeated claim does not charge twice.
    if (claimed.emplace(&block, block.maintenanceCost).second) Count(block.maintenanceCost, 1);
    blocksInSphere.emplace_back(block);
    block.cabinetOwner = &GetGameObject();
    block.ownerClientID = ownerAccountID;
    block.isPrivated = true;
}

// Takes back the recorded cost, not the block's present one, so the totals lose exactly what Claim
// or UpdateCost put in. The entry in blocksInSphere is left to the caller.
void BuildingAreaScript::Forget(const BlockInfo& block) {
    auto found = claimed.find(&block);
    if (found == claimed.end()) return;
    Count(found->second, -1);
    claimed.erase(found);
}

// Swaps the old cost for the new, also across items: going from 30 of one item to 20 of another
// lowers the first total by 30 and raises the second by 20. A block that is not claimed here
// changes nothing.
void BuildingAreaScript::UpdateCost(const BlockInfo& block) {
    auto found = claimed.find(&block);
    if (found == claimed.end()) return;
    Count(found->second, -1);
    found->second = block.maintenanceCost;
    Count(found->second, 1);
}

// Sign is 1 to add and -1 to take away. An item gets its entry at first use and keeps it at 0
// later, which DailyCost reads the same as no entry.
void BuildingAreaScript::Count(const MaintenanceCost& cost, int sign) {
    auto kept = std::find_if(dailyCosts.begin(), dailyCosts.end(),
                             [&](const ItemCost& each) { return each.item == cost.item; });
    if (kept == dailyCosts.end()) kept = dailyCosts.insert(dailyCosts.end(), {cost.item, 0});
    kept->amount += sign * std::int64_t{cost.amount};
}

// A mark and sweep over the area: clear the marks, mark what can be reached from the blocks in the
// sphere, then release the held blocks left without a mark. A block outside the sphere therefore
// stays claimed as long as links lead to it.
void BuildingAreaScript::AutoSetOffCause() {
    if (!engine::RoleGuard::Server(GetWorld(), "void BuildingAreaScript::AutoSetOffCause()"))
        return;
    // Old marks must go first. The walk reports newly marked blocks, so a leftover mark could stop
    // it early or keep a block that is no longer linked.
    for (const auto& link : blocksInSphere)
        if (BlockInfo* block = link.Get()) block->caused = false;
    std::vector<BlockInfo*> reached;
    for (BlockInfo* block : BlocksWithin()) block->AutoResetOwner(reached);

    std::vector<engine::Ref<BlockInfo>> kept;
    kept.reserve(blocksInSphere.size());
    for (const auto& link : blocksInSphere) {
        BlockInfo* block = link.Get();
        if (!block || block->willBeDestroyed) continue;  // already gone from the area
        if (block->caused) {
            kept.push_back(link);
            continue;
        }
        block->ownerClientID.clear();
        block->cabinetOwner = nullptr;
        block->isPrivated = false;
        // The released block's cost leaves the totals together with its claim, so the next
        // scarcity check no longer counts it.
        Forget(*block);
    }
    blocksInSphere = std::move(kept);
    // The marks belong to this walk: a block of another area keeps none, so that a later walk of
    // that area is not cut short at it.
    for (BlockInfo* block : reached)
        if (!Holds(*block)) block->caused = false;
}

// Adds up the material over every storage slot, since one item may lie in several; without a
// storage the stock is 0.
std::int32_t BuildingAreaScript::Stock(int material) const {
    std::int32_t stock = 0;
    if (const InCabinetScript* storage = inCabinetScript.Get())
        for (const SlotData& slot : storage->cabinetStorageList)
            if (slot.itemId == maintenanceResources[static_cast<std::size_t>(material)])
                stock += slot.amount;
    return stock;
}

std::int32_t BuildingAreaScript::DailyCost(int material) const {
    const std::int32_t item = maintenanceResources[static_cast<std::size_t>(material)];
    for (const ItemCost& kept : dailyCosts)
        if (kept.item == item) return static_cast<std::int32_t>(kept.amount);
    return 0;
}

// Returns a reference, so the checks, the charge and the display work on the same stored numbers.
// Any index other than wood or stone means metal.
std::int32_t& BuildingAreaScript::CostField(int material) {
    return material == kWood    ? woodMaintenanceCost
           : material == kStone ? stoneMaintenanceCost
                                : metalMaintenanceCost;
}

std::int32_t& BuildingAreaScript::CountedField(int material) {
    return material == kWood ? woodCounted : material == kStone ? stoneCounted : metalCounted;
}

// More than a test: it refreshes the stored cost and stock of this material, and the cost is what
// CallResourceWriteOff charges from. The result is true while the stock exceeds one period's share
// of the daily cost.
bool BuildingAreaScript::ScarcityCheck(int material) {
    CountedField(material) = Stock(material);
    CostField(material) = DailyCost(material);
    return CostField(material) / PeriodsPerDay < CountedField(material);
}

bool BuildingAreaScript::ScarcityCheckWood() {
    return ScarcityCheck(kWood);
}

bool BuildingAreaScript::ScarcityCheckStone() {
    return ScarcityCheck(kStone);
}

bool BuildingAreaScript::ScarcityCheckMetal() {
    return ScarcityCheck(kMetal);
}

// A block under repair protection (hit within the last 300 s) ends this period's repair; the
// blocks after it are still visited.
void BuildingAreaScript::SettlePeriod(bool writeOff,
                                      const std::function<void(UpkeepBlock&)>& visit) {
    if (!engine::RoleGuard::Server(GetWorld(),
                                   "void BuildingAreaScript::SettlePeriod(bool, function)"))
        return;
    // The charge comes before the repair, and without a charge there is no repair, though visit
    // still gets each living block.
    if (writeOff) CallResourceWriteOff();
    bool repairing = writeOff;
    for (const auto& link : blocksInSphere) {
        BlockInfo* block = link.Get();
        if (!block) continue;
        // Repair adds 50 up to the starting health: 300 of 500 becomes 350, and 480 becomes 500. A
        // marked block at full health does not end the repair, because its mark is not looked at.
        if (repairing && block->buildingHealth < block->startBuildingHealth) {
            if (block->damaged)
                repairing = false;
            else
                block->buildingHealth =
                    std::min(block->buildingHealth + 50, block->startBuildingHealth);
        }
        // The visitor comes after the repair and so sees the new health.
        if (visit) visit(*block);
    }
}

// Charges from the stored costs without recounting them, so a block claimed since the last count
// is charged from the next count on.
void BuildingAreaScript::CallResourceWriteOff() {
    for (int material : {kWood, kStone, kMetal}) {
        std::int32_t& cost = CostField(material);
        cost = RaisedToOnePerPeriod(cost);
        WriteOff(material, cost / PeriodsPerDay);
    }
}

// A stock short of the charge is emptied; the rest is not owed.
void BuildingAreaScript::WriteOff(int material, std::int32_t charge) {
    InCabinetScript* storage = inCabinetScript.Get();
    if (!storage || charge <= 0) return;
    const std::int32_t item = maintenanceResources[static_cast<std::size_t>(material)];
    for (SlotData& slot : storage->cabinetStorageList) {
        if (slot.itemId != item) continue;
        // Decided before the subtraction, as both numbers change below. For a charge of 30 and
        // slots of 10 and 50, the first slot is emptied and leaves 20 owed; the second covers
        // that, keeps 30 and ends the loop.
        const bool covers = slot.amount >= charge;
        const std::int32_t taken = covers ? charge : slot.amount;
        slot.amount -= taken;
        charge -= taken;
        if (slot.amount == 0) {
            // An emptied slot gets item -1, so it no longer matches the material in Stock or in a
            // later charge.
            slot.itemId = -1;
            slot.itemHealth = 0;
        }
        if (covers) return;
    }
}

void BuildingAreaScript::PrepareMaintenanceResources(MaintenanceViewer& targetCabinetOpener) {
    if (!engine::RoleGuard::Server(
            GetWorld(), "void BuildingAreaScript::PrepareMaintenanceResources(CabinetOpener)"))
        return;
    for (int material : {kWood, kStone, kMetal}) {
        // The shown cost is raised in the same way as the charged one, so the viewer is told what
        // a day really takes.
        CostField(material) = RaisedToOnePerPeriod(DailyCost(material));
        CountedField(material) = Stock(material);
    }
    targetCabinetOpener.IntermediarySendMaintenanceTime(woodMaintenanceCost, stoneMaintenanceCost,
                                                        metalMaintenanceCost, woodCounted,
                                                        stoneCounted, metalCounted);
}

// Draws from the six stored numbers as they stand and recounts nothing, so they have to be filled
// beforehand.
void BuildingAreaScript::CountMaintenanceTime() {
    constexpr engine::Color kLasts{0xC2 / 255.f, 0xDD / 255.f, 0x65 / 255.f, 1};
    constexpr engine::Color kRed{1, 0, 0, 1};
    const MaintenanceTime view =
        MaintenanceTime::Count({woodMaintenanceCost, stoneMaintenanceCost, metalMaintenanceCost},
                               {woodCounted, stoneCounted, metalCounted});
    if (engine::Text* line = buildingMaintenanceTime.Get()) {
        line->text = view.text;
        line->color = view.lasts ? kLasts : kRed;
    }
    engine::GameObject* panel = BuildingMaintenanceCostsPanel.Get();
    if (!panel) return;
    engine::World& world = GetWorld();
    // Rows of the previous showing go first, otherwise each call would add its rows below the old
    // ones.
    for (engine::GameObject* row : panel->GetTransform().Children()) world.Destroy(row);
    const GameTables* tables = world.Statics<WorldContent>().tables.get();
    for (const MaintenanceTime::Row& cost : view.rows) {
        engine::GameObject* row =
            engine::Assets::Of(world).Instantiate(resourceDisplaySlotTemplate, panel);
        // The row template needs the icon as child 0 and the amount as child 1; a row with fewer
        // children stays as it was made.
        if (!row || row->ChildCount() < 2) continue;
        const std::int32_t item = maintenanceResources[static_cast<std::size_t>(cost.material)];
        // An item id outside the table leaves the template's own picture, while the amount is
        // still written.
        if (auto* icon = row->Child(0)->GetComponent<engine::Image>();
            icon && tables && item >= 0 && static_cast<std::size_t>(item) < tables->allItems.size())
            icon->sprite = tables->allItems[static_cast<std::size_t>(item)]->icon;
        if (auto* amount = row->Child(1)->GetComponent<engine::Text>()) {
            amount->text = cost.cost;
            if (cost.isShort) amount->color = kRed;
        }
    }
}

// A cabinet that goes releases its area: its blocks take the decay of unclaimed blocks instead
// of staying privileged for ever with nothing to pay from.
void BuildingAreaScript::OnDestroy() {
    if (!onServer) return;
    CabinetRegistry::UnregisterCabinet(GetWorld(), this);
    for (const auto& link : blocksInSphere) {
        BlockInfo* block = link.Get();
        // A block that now names another cabinet as its owner keeps that claim.
        if (!block || block->cabinetOwner.Target() != &GetGameObject()) continue;
        block->ownerClientID.clear();
        block->cabinetOwner = nullptr;
        block->isPrivated = false;
    }
    // With the records emptied, a late Forget or UpdateCost finds no entry and does nothing.
    blocksInSphere.clear();
    claimed.clear();
    dailyCosts.clear();
}

}  // namespace game
