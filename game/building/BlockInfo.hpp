#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The record of a placed building block. On the server: health, stability and the support links
// its probe built; removal relays the destruction and takes what rests on it along. On clients:
// the template's values and the destruction effect.
class BlockInfo : public engine::Component {
public:
    using Link = engine::Ref<BlockInfo>;

    // Authored fields: "assetReferenceName", "buildingName", "buildingLevel",
    // "startBuildingHealth", "stability" (the value a block keeps until its probe computes one).
    void Configure(const engine::FieldReader& fields) override;

    // Server: takes a finite damage d >= 0 (anything else is refused); whole units come off the
    // health, fractions are carried until they make a whole one. Removes the block at 0 or less.
    void TakeDamage(float damage);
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
    // Client: the destruction effect; for now the local block simply goes.
    void InstantiateTileAsset();

    std::string assetReferenceName;  // the template clients build the block from
    std::string buildingName;
    std::int32_t buildingLevel = 1;  // 1 wood, 2 stone, 3 metal
    std::int32_t startBuildingHealth = 0;
    std::int32_t buildingHealth = 0;
    float accumulatedDamage = 0;  // below 1 between operations
    bool damaged = false;
    float timeToRepairPrivilege = 0;
    std::string ownerClientID;
    bool isPrivated = false;
    bool caused = false;
    bool willBeDestroyed = false;
    float startTime = 0;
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
    friend class StabilitySpread;

    // One block's rule on its supports as they are now; true when the stored value changed.
    bool RecomputeStability();
    engine::Routine CountDownMark();

    bool onServer = false;
    bool removalStarted = false;
};

}  // namespace game
