#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/containers/ItemDrop.hpp"

namespace game {

// A breakable loot box, placed by the server's start-up spawn list. On the server its health
// falls with each accepted hit; at 0 its drop table is rolled into world items, the box goes
// 4000 units down out of reach for `respawningTime` minutes and comes back whole. Clients that
// stream it at that moment show its broken form.
class BoxBreaker : public engine::Component {
public:
    static constexpr float HideDepth = 4000;

    // Authored fields: "assetReferenceName", "assetReference" (the broken form's template),
    // "name", "startHealth", "respawningTime", "itemsToDrop" (a list of {"item" (item name),
    // "itemAmount", "dropChance"}), "destroyFX", "objParts" (child paths), "explosionForce",
    // "explosionRadius".
    void Configure(const engine::FieldReader& fields) override;

    // Server: an accepted hit of `damage`; a broken box ignores it.
    void TakeHit(int damage);
    // Server: the break: the drops, the move down, the relay and the timed return.
    void SpawnLoot();
    // Client: the broken form in the box's place instead of the box.
    void InstantiateTileAsset();
    // Client: the alternative break effect, for an animation event of the template.
    void BreakBox();
    bool Broken() const { return health <= 0; }

    std::string assetReference;
    engine::Ref<engine::GameObject> _tileAsset;
    std::string assetReferenceName;  // the template clients build the box from
    std::vector<ItemDrop> itemsToDrop;
    int startHealth = 100;
    int health = 100;
    std::string name;
    std::vector<engine::Ref<engine::GameObject>> objParts;
    float explosionForce = 10;
    float explosionRadius = 5;
    std::string destroyFX;
    int respawningTime = 5;
    bool needRespawn = false;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RespawnCurrent();

    std::vector<std::string> objPartPaths;
};

}  // namespace game
