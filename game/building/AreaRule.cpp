/*
 * Judges a point in two sweeps, cabinets first and then the blocks in the world's BlockGrid. A
 * foreign claim met in either ends the judgement as Enemy, while signs of the account's own claim
 * are only remembered until both sweeps are through. A friendly block in the wide sweep does not
 * settle the answer; a second, narrower grid search decides whether one is close enough.
 */
#include "game/building/AreaRule.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "game/building/BlockGrid.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/CabinetSearch.hpp"

namespace game {
namespace {

constexpr engine::Layers::Mask kObjects = engine::Layers::Bit(engine::Layers::PlacementObject);
constexpr engine::Layers::Mask kBlocks =
    engine::Layers::Bit(engine::Layers::Block) | engine::Layers::Bit(engine::Layers::DoorFrame);

bool Authorises(const BuildingAreaScript& cabinet, const std::string& account) {
    for (const std::string& id : cabinet.additionalAuthorized)
        if (id == account) return true;
    return false;
}

// The live cabinet that claimed the block, if any.
const BuildingAreaScript* CabinetOf(const BlockInfo& block) {
    const engine::GameObject* cabinet = block.cabinetOwner.Get();
    return cabinet ? cabinet->GetComponent<BuildingAreaScript>() : nullptr;
}

// A block placed by another account is friendly when the cabinet holding it lists this account;
// with no live cabinet only the placer's id counts.
bool Friendly(const BlockInfo& block, const std::string& account) {
    if (block.ownerClientID == account) return true;
    const BuildingAreaScript* cabinet = CabinetOf(block);
    return cabinet && Authorises(*cabinet, account);
}

}  // namespace

AreaRule::Answer AreaRule::Judge(engine::World& world, const std::string& account,
                                 const engine::Vec3& point) {
    // The answer does not depend on the order in which cabinets and blocks are met.
    bool marked = false;
    for (const BuildingAreaScript* cabinet :
         CabinetSearch::Touching(world, point, Radius, kObjects, engine::TriggerQuery::Ignore)) {
        // Without this skip an unowned cabinet would read as an enemy's to each account it does
        // not list.
        if (cabinet->ownerAccountID.empty()) continue;
        if (cabinet->ownerAccountID != account && !Authorises(*cabinet, account))
            return Answer::Enemy;
        // No early return: a cabinet later in the list may still be an enemy's.
        marked = true;
    }
    const BlockGrid& grid = BlockGrid::Of(world);
    bool friendly = false;
    const bool enemy = grid.Visit(point, Radius, kBlocks, engine::TriggerQuery::Ignore,
                                  BlockGrid::Parts::All, [&](const BlockInfo& block) {
                                      // Answering true stops the visit, so only an enemy block
                                      // does; unowned blocks are neutral.
                                      if (block.ownerClientID.empty()) return false;
                                      if (!Friendly(block, account)) return true;
                                      friendly = true;
                                      return false;
                                  });
    if (enemy) return Answer::Enemy;
    if (marked) return Answer::Mine;
    // Nothing friendly within 26 means nothing to find within 2.
    if (!friendly) return Answer::Free;
    // An own block 10 away gets this far but fails here, so the point stays Free.
    const bool near = grid.Visit(point, OwnBlockRadius, kBlocks, engine::TriggerQuery::Ignore,
                                 BlockGrid::Parts::All,
                                 [&](const BlockInfo& block) { return Friendly(block, account); });
    return near ? Answer::Mine : Answer::Free;
}

}  // namespace game
