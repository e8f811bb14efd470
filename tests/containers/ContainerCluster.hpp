#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/core/SlotData.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game {
class InventoryManager;
struct Inventory_Script;
}  // namespace game

namespace game::test {

// Players standing together on the shipped character (their phones with the client's controls),
// and graves, loot bags, boxes and cabinets made on the server from the shipped templates.
struct ContainerCluster {
    explicit ContainerCluster(std::size_t clients);

    const Inventory_Script* Item(const char* name);
    int Id(const char* name);
    InventoryManager& Inventory(std::size_t client);
    // Empties every slot of the client's inventory, then fills the ordinary ones with `filler`
    // (one each) unless it is null.
    void ResetInventory(std::size_t client, const char* filler = nullptr);
    // A grave or bag at `position` holding `entries`, spawned; its network id.
    std::uint32_t MakeGrave(const engine::Vec3& position, std::vector<SlotData> entries);
    std::uint32_t MakeBag(const engine::Vec3& position, std::vector<SlotData> entries);
    // A deployable from its shipped template (a box or a cabinet), placed as the place command
    // leaves it on the server: owned by `owner`'s account, standing on the ground.
    std::uint32_t Place(const char* key, const engine::Vec3& position, std::size_t owner);
    // The client's inventory slot at `position` holds `units` of `item` (on the server, pushed).
    void Fill(std::size_t client, int position, const char* item, int units);
    // The client's streamed copy of that server object (waits for it); null when none came.
    engine::GameObject* CopyOn(std::size_t client, std::uint32_t netId);
    bool Exists(std::uint32_t netId);
    // Units of the item in the client's inventory on the server.
    int Units(std::size_t client, const char* item);

    NodeCluster nodes;
};

SlotData Entry(int slotIndex, int itemId, int amount);

}  // namespace game::test
