#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

// A server on flat ground (y = 0) and three phones that draw, play sounds and show the hot bar:
// A (phone 0) throws, B (phone 1) stands 10 units along +x, C (phone 2) watches from afar.
class ThrowSite {
public:
    static constexpr std::size_t A = 0, B = 1, C = 2;

    ThrowSite();

    NodeCluster& Nodes() { return nodes; }
    engine::World& Server() { return nodes.Server(); }
    engine::World& Phone(std::size_t i) { return nodes.Client(i); }
    std::vector<engine::World*> Everywhere();
    // Player i's record, which outlives its character.
    PlayerInfo& Record(std::size_t i);
    InventoryManager& ServerInventory(std::size_t i = A);
    InventoryManager& PhoneInventory(std::size_t i = A);
    // Units of the item in the server's (or the phone's) slots.
    static int Held(const InventoryManager& inventory, const std::string& item);
    // Puts `amount` of the item into the server's slot and pushes the inventory.
    void Give(int slot, const std::string& item, int amount, std::size_t i = A);
    // The phone taps hot-bar slot `slot`, which shows its model on every copy.
    void Select(int slot, std::size_t i = A);
    // A block or deployable spawned on the server as the game spawns them, streamed to the
    // phones near it.
    engine::GameObject& Spawn(const std::string& key, const engine::Vec3& at);
    // The satchel and grenade arcs as the phone draws them from the hand along `direction`
    // (points t = 0, 0.3, ... s).
    static std::vector<engine::Vec3> Arc(const engine::Vec3& hand, const engine::Vec3& direction,
                                         float speed, float gravity, std::size_t points);
    void Run(double seconds) { nodes.Cluster().Advance(seconds); }

private:
    NodeCluster nodes{3, {}, {}, true};
    std::vector<std::shared_ptr<PlayerInfo>> records;
};

}  // namespace game::test
