#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRequest.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/building/BlockDefinition.hpp"
#include "game/building/MaintenanceCost.hpp"
#include "game/world/UpkeepBlock.hpp"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

// The record of a placed building block. On the server: health, stability and the support links
// its probe built; removal relays the destruction and takes what rests on it along. On clients:
// the template's values and the destruction effect.
class BlockInfo : public engine::Component, public UpkeepBlock {
public:
    using Link = engine::Ref<BlockInfo>;

    // The radius of the cabinet search of a new block: the cabinets' own claim radius, so that a
    // block the search claims is kept by the cabinet's release walk.
    static constexpr float CabinetSearchRadius = 25;

    // Authored fields: "destroyFX_assetReference", "assetReferenceName",
    // "assetReferenceNameList", "buildingName",
    // "buildingLevel", "maintenanceCost" and "upgradeResource" ({"item": id, "amount": n}),
    // "startBuildingHealth", "stability" (the value a block keeps until its probe computes one),
    // "doorConnectionPoints" (child paths: where a door stands in a door frame),
    // "col" (the child whose collider a client copy removes: its probe, which only the server
    // uses), "clientParts" (the template of what only a client copy carries: its look and its
    // connection points).
    void Configure(const engine::FieldReader& fields) override;

    // Server: takes a finite damage d >= 0 (anything else is refused); whole units come off the
    // health, fractions are carried until they make a whole one. Removes the block at 0 or less.
    void TakeDamage(float damage) override;
    // Server: relays the destruction to the players that stream the block and destroys it on the
    // network; once, later calls do nothing.
    void DestroyBlock();
    // Server: recomputes this block's stability, removes it when too weak and spreads a change to
    // the blocks resting on it.
    void CalculateStability();
    // Server: marks the block damaged for 300 s from the last call; the countdown runs on the
    // block, on the server's clock.
    void SetMarkDamaged();
    // Seconds since the block started on the server; logged.
    float GetElapsedTime();
    // Client: starts loading the destruction effect; once it is there, at the block's pose, the
    // local block goes. A failed load leaves the block.
    void InstantiateTileAsset();
    // Server: claims this block for the cabinet `cab` and spreads the claim sideways through
    // linked foundations and ceilings and up through what rests on each block; a block that has
    // a cabinet keeps it.
    void AutoSetOwner(engine::GameObject& cab);
    // Server: the marking step of a cabinet's release walk, from this block through what it is
    // linked to; every block newly marked `caused` is appended to `reached`.
    void AutoResetOwner(std::vector<BlockInfo*>& reached);

    // Server: a new daily upkeep (an upgrade); the block's cabinet keeps its costs with it.
    void SetMaintenanceCost(const MaintenanceCost& cost);

    // The authored values this block shares with every block of its template.
    const BlockDefinition& Definition() const { return *definition; }

    int BuildingLevel() const override { return buildingLevel; }
    bool IsPrivated() const override { return isPrivated; }

    engine::AssetRequest _operationHandle;       // client: the load of the destruction effect
    engine::Ref<engine::GameObject> _tileAsset;  // client: the effect made
    std::string assetReferenceName;              // the template clients build the block from
    std::int32_t buildingLevel = 1;              // 1 wood, 2 stone, 3 metal
    MaintenanceCost maintenanceCost;
    std::int32_t startBuildingHealth = 0;
    std::int32_t buildingHealth = 0;
    float accumulatedDamage = 0;  // below 1 between operations
    bool damaged = false;
    float timeToRepairPrivilege = 0;
    std::string ownerClientID;
    bool isPrivated = false;
    bool caused = false;
    bool willBeDestroyed = false;
    engine::Ref<engine::Collider> col;
    float startTime = 0;
    std::vector<engine::Ref<engine::GameObject>> doorConnectionPoints;
    engine::Ref<engine::GameObject> activeDoor;
    engine::Ref<engine::GameObject> cabinetOwner;
    // Links may outlive the block they name; every walk skips such entries.
    std::vector<Link> connectedBases;        // neighbouring foundations
    std::vector<Link> connectedWalls;        // walls and door frames resting on this block
    std::vector<Link> connectedCeilings;     // ceilings resting on it; a ceiling's neighbours
    std::vector<Link> connectedStairs;       // stairs resting on it
    std::vector<Link> currentlyConnectedTo;  // its supports; a ceiling's neighbours too
    std::vector<engine::Ref<engine::GameObject>> connectedObjects;  // deployables resting on it
    float stability = 0;                                            // percent; foundations 100

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class BlockGrid;
    friend class BlockRegistry;
    friend class StabilitySpread;

    // One block's rule on its supports as they are now; true when the stored value changed.
    bool RecomputeStability();
    engine::Routine CountDownMark();
    void SearchCabinets();
    void LeaveCabinet();

    std::shared_ptr<const BlockDefinition> definition = BlockDefinition::Empty();
    // Kept on the block, so that the registry and the grid need no table of their own to find it.
    int registryEntries = 0;    // its entries in its world's block list
    std::int64_t gridCell = 0;  // its column in its world's grid, while `inGrid`
    bool inGrid = false;
    bool onServer = false;
    bool removalStarted = false;
};

}  // namespace game
