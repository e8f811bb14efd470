#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class BlockInfo;

// The record of a placed deployable. On the server: its health, owner, pick-up rules and the
// block it rests on; removal takes it off every client and, for a sleeping bag, out of its
// owner's revival list. On clients: the template's values.
class ObjectInfo : public engine::Component {
public:
    static constexpr std::string_view SleepingBagName = "Sleeping Bag";

    // Authored fields: "assetReferenceName", "objectName", "startObjectHealth",
    // "canBePickedUp", "starterItem" (item id), "canPlaceOnTerrain", "codeLockModel" (the child
    // object that shows an installed code lock).
    void Configure(const engine::FieldReader& fields) override;

    // Server: takes a finite damage d >= 0 (anything else is refused) by the block rule; removes
    // the deployable at 0 or less.
    void TakeDamage(float damage);
    // Server: takes the deployable off every client and destroys it on the network; once, later
    // calls do nothing.
    void DestroyObject();
    // Whether DestroyObject has begun the removal: a container refuses puts and takes from then.
    bool RemovalStarted() const { return removalStarted; }
    // Server: after the place command set `attachedBlock`: a deployable without a valid support
    // goes, one on a block goes with that block.
    void CheckAttachedBlock();
    // Whether its removal has begun (it goes at the end of the frame).
    bool Removing() const { return removalStarted; }

    std::string assetReferenceName;  // the template clients build the deployable from
    std::string objectName;
    std::int32_t startObjectHealth = 0;
    std::int32_t objectHealth = 0;
    float accumulatedDamage = 0;  // below 1 between operations
    std::string ownerClientID;
    bool canBePickedUp = false;
    engine::Ref<engine::GameObject> codeLockModel;
    std::int32_t starterItem = -1;
    bool canPlaceOnTerrain = false;
    // A block, or the world object (the one carrying the game manager) for the ground.
    engine::Ref<engine::GameObject> attachedBlock;
    engine::Ref<BlockInfo> attachedBlockInfo;

protected:
    void Awake() override;
    void Start() override;

private:
    void LeaveSleepingBagList();

    std::string codeLockModelPath;
    bool removalStarted = false;
};

}  // namespace game
