/*
 * Runs a loot box through its cycle of damage, drops, hiding and return, and builds the broken
 * look on clients. On the server TakeHit lowers health and, on reaching zero, calls SpawnLoot,
 * which drops the items, sinks the box and starts RespawnCurrent to undo both the damage and the
 * move. The box object itself survives on the server, while a client replaces its copy through
 * InstantiateTileAsset. Health at or below zero is the sole mark of a broken box, so it has to
 * stay there until the return.
 */
#include "game/containers/BoxBreaker.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/containers/BrokenLootBox.hpp"
#include "game/containers/StationDraw.hpp"
#include "game/containers/WorldItemDrop.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

void BoxBreaker::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("assetReference", assetReference);
    fields.Read("name", name);
    fields.Read("startHealth", startHealth);
    if (startHealth < 1) fields.Fail("startHealth", "must be at least 1");
    health = startHealth;
    fields.Read("respawningTime", respawningTime);
    if (respawningTime < 0) fields.Fail("respawningTime", "must not be negative");
    fields.Read("destroyFX", destroyFX);
    fields.Read("objParts", objPartPaths);
    fields.Read("explosionForce", explosionForce);
    fields.Read("explosionRadius", explosionRadius);
    nlohmann::json drops;
    // A box without a drop table is valid and ends here, so a field read added below this point
    // would be skipped for it.
    if (!fields.Read("itemsToDrop", drops)) return;
    if (!drops.is_array()) fields.Fail("itemsToDrop", "expected a list");
    for (const nlohmann::json& entry : drops) {
        ItemDrop drop;
        // The object and key checks come first because value() throws on a non-object and a const
        // lookup needs the key to exist. A missing number falls back to a null value, which fails
        // the type test.
        if (!entry.is_object() || !entry.contains("item") || !entry["item"].is_string() ||
            !entry.value("itemAmount", nlohmann::json()).is_number_integer() ||
            !entry.value("dropChance", nlohmann::json()).is_number())
            fields.Fail("itemsToDrop", "each entry needs \"item\", \"itemAmount\", \"dropChance\"");
        drop.itemName = entry["item"].get<std::string>();
        drop.itemAmount = entry["itemAmount"].get<int>();
        drop.dropChance = entry["dropChance"].get<float>();
        if (drop.itemAmount < 1 || drop.dropChance < 0 || drop.dropChance > 1)
            fields.Fail("itemsToDrop", "amounts are at least 1 and chances lie in [0, 1]");
        itemsToDrop.push_back(std::move(drop));
    }
}

void BoxBreaker::Awake() {
    // A path that matches no child is passed over, so objParts can be shorter than the configured
    // list.
    for (const std::string& path : objPartPaths)
        if (engine::GameObject* part = GetGameObject().FindChild(path)) objParts.emplace_back(part);
}

void BoxBreaker::Start() {
    engine::World& world = GetWorld();
    if (!world.ServerActive()) return;
    health = startHealth;
    // Names are resolved on the server alone; a name without a definition leaves the item null,
    // and SpawnLoot skips that entry.
    for (ItemDrop& drop : itemsToDrop) drop.item = FindItemDefinition(world, drop.itemName);
}

void BoxBreaker::TakeHit(int damage) {
    // Refusing hits on a broken box keeps one break from dropping loot twice. With 20 health left,
    // a hit of 30 leaves -10 and breaks it; another hit before the return does nothing.
    if (Broken() || damage <= 0) return;
    health -= damage;
    if (Broken()) SpawnLoot();
}

void BoxBreaker::SpawnLoot() {
    engine::World& world = GetWorld();
    engine::Transform& pose = GetTransform();
    // An entry drops when its draw is not above its chance: with a chance of 0.25, a draw of 0.2
    // drops the item and 0.3 does not. The draw comes before the null test, so an unresolved item
    // still uses one up.
    for (const ItemDrop& drop : itemsToDrop) {
        // Every entry has its own draw: a break may drop all of them, or nothing.
        if (StationDraw::Draw(world) > drop.dropChance || !drop.item) continue;
        // An item that holds ammunition drops empty with 0, and one without capacity carries -1 to
        // tell the two apart.
        const int ammo = drop.item->capacity <= 0 ? -1 : 0;
        DropWorldItem(world, *drop.item, drop.itemAmount, drop.item->startDurability, ammo,
                      pose.Position(), pose.Rotation());
    }
    // The move comes after the drops, which use the same pose and would otherwise appear 4000
    // units down.
    pose.SetPosition(pose.Position() - engine::Vec3(0, HideDepth, 0));
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(world))
        streaming->StartBreakingLootBox(GetGameObject());
    StartRoutine(RespawnCurrent());
}

engine::Routine BoxBreaker::RespawnCurrent() {
    // The configured time is in minutes: 5 becomes a wait of 300 seconds.
    co_await engine::WaitSeconds{respawningTime * 60.0};
    health = startHealth;
    engine::Transform& pose = GetTransform();
    // This must add exactly what SpawnLoot took away, or the box would drift with each break.
    pose.SetPosition(pose.Position() + engine::Vec3(0, HideDepth, 0));
}

void BoxBreaker::InstantiateTileAsset() {
    engine::World& world = GetWorld();
    engine::GameObject& box = GetGameObject();
    const engine::Vec3 position = GetTransform().Position();
    const engine::Quat rotation = GetTransform().Rotation();
    const auto* identity = box.GetComponent<MyNetworkIdentity>();
    // The id lets the broken form recognise the box when it is streamed again.
    const std::uint32_t netId = identity ? identity->netId : 0;
    if (!assetReference.empty()) {
        if (engine::GameObject* broken = engine::Assets::Of(world).Instantiate(assetReference)) {
            broken->GetTransform().SetPositionAndRotation(position, rotation);
            // It watches for the box's return and for the player walking away.
            broken->AddComponent<BrokenLootBox>().boxNetId = netId;
            _tileAsset = broken;
        }
    }
    // The client's copy goes even when no broken form could be made; position, rotation and id
    // were read beforehand.
    world.Destroy(&box);
}

void BoxBreaker::BreakBox() {
    engine::World& world = GetWorld();
    engine::GameObject& box = GetGameObject();
    const engine::Vec3 position = GetTransform().Position();
    if (engine::GameObject* model = box.Child(0)) model->SetActive(false);
    if (!destroyFX.empty())
        if (engine::GameObject* effect = engine::Assets::Of(world).Instantiate(destroyFX))
            effect->GetTransform().SetPositionAndRotation(position + engine::Vec3(0, 0.3f, 0),
                                                          GetTransform().Rotation());
    for (const auto& ref : objParts) {
        engine::GameObject* part = ref.Get();
        if (!part) continue;
        // The part is switched on before it is pushed, and a part without a rigid body just
        // appears in place.
        part->SetActive(true);
        if (auto* body = part->GetComponent<engine::Rigidbody>())
            body->AddExplosionForce(explosionForce, position, explosionRadius);
    }
}

}  // namespace game
