#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

// A server on flat ground (y = 0) and phones joined with the shipped character, each standing at
// the origin unless moved; the server streams what it spawns to the phones near it.
class PlaceCluster {
public:
    // With `phoneControls` the phones build their screens' controls (the HUD) for real.
    explicit PlaceCluster(std::size_t clients = 1, bool phoneControls = false);

    NodeCluster& Nodes() { return nodes; }
    engine::World& Server() { return nodes.Server(); }
    engine::World& Phone(std::size_t i) { return nodes.Client(i); }
    engine::GameObject& ServerBody(std::size_t i = 0) { return *nodes.ServerBody(i); }
    InventoryManager& Inventory(std::size_t i = 0) {
        return *ServerBody(i).GetComponent<InventoryManager>();
    }
    std::string Account(std::size_t i = 0) const { return "account" + std::to_string(i); }

    // Server inventory: stacks (item name, amount) in the first slots, the rest empty.
    void SetSlots(const std::vector<std::pair<std::string, int>>& stacks, std::size_t i = 0);
    int Held(const std::string& item, std::size_t i = 0);
    // The hand model the server shows (e.g. "BuildingHammer", "Fist").
    void Hold(const std::string& model, std::size_t i = 0);

    // A block request as a phone sends it, then long enough for the test and the streaming.
    void RequestBlock(const std::string& name, const engine::Vec3& at, float yaw = 0,
                      std::size_t i = 0);
    // A block spawned directly (as a past request left it), after its probe went.
    engine::GameObject* SpawnBlock(const std::string& key, const engine::Vec3& at, float yaw = 0,
                                   const std::string& owner = "");
    // The live blocks and deployables of the server (not those whose removal began).
    std::vector<BlockInfo*> Blocks();
    std::vector<ObjectInfo*> Objects();
    // Whether phone i holds a copy of the networked object with that id.
    bool PhoneSees(std::uint32_t netId, std::size_t i = 0);
    std::vector<std::string> Notices(std::size_t i = 0);
    static std::uint32_t Id(const engine::GameObject& object);
    void Run(double seconds) { nodes.Cluster().Advance(seconds); }

    template <class C>
    void Send(const std::string& call, const engine::NetWriter& arguments, std::size_t i = 0) {
        nodes.SendRaw<C>(i, call, arguments);
    }

private:
    NodeCluster nodes;
};

}  // namespace game::test
