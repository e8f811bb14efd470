#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

// Players on the shipped character over the in-memory wire, the phones with the client's
// components (sounds, effects, controls): the shooter 0 holds `weapon` in
// hot-bar slot 0 (loaded full, with `ammunition` spare rounds or arrows in slot 1), the others
// stand `spacing` apart along x.
class Gunfight {
public:
    static constexpr std::size_t Shooter = 0, Target = 1;

    Gunfight(std::size_t players, const std::string& weapon, int ammunition = 20,
             float spacing = 10);

    NodeCluster& Nodes() { return nodes; }
    engine::World& Server() { return nodes.Server(); }
    engine::World& Phone(std::size_t i) { return nodes.Client(i); }
    std::uint32_t Id(std::size_t i) { return nodes.BodyId(i); }
    PlayerInfo& Record(std::size_t i) { return *records.at(i); }
    InventoryManager& ServerInventory(std::size_t i = Shooter);
    InventorySlot& Weapon() { return *ServerInventory().SlotAt(0); }
    const Inventory_Script* Item(const std::string& name);
    // Arrows or rounds in the inventory, loaded ones aside.
    int Spare(const std::string& name);
    // Holds `name` in hot-bar slot 0 on both copies.
    void Hold(const std::string& name, int ammo = -1);
    // The shooter's phone selects hot-bar slot `index` and shows its item.
    void Select(int index);
    // What a player's phone sends, straight onto the wire.
    template <class C, class... A>
    void Send(const std::string& call, const A&... arguments) {
        nodes.SendRaw<C>(Shooter, call, Args(arguments...));
    }
    // The server's shot for slot 0, as the phone asks for it.
    void PayShot() { Send<InventoryManager>("CmdCallDeductionAmmo", std::int32_t{0}); }
    void Settle(double seconds = 0.2) { nodes.Cluster().Advance(seconds); }
    // The copy of player `whose` character that phone `on` shows.
    MobileCharacterController* CopyOn(std::size_t on, std::size_t whose);

private:
    NodeCluster nodes;
    std::vector<std::shared_ptr<PlayerInfo>> records;
};

}  // namespace game::test
