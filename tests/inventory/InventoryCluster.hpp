#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/net/NetWriter.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "game/app/ComponentSet.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/NetworkSpawner.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {

// The authored item table, loaded once.
std::shared_ptr<const GameTables> AuthoredTables();

// One stack as the tests name it: item name ("" = empty), amount, durability.
struct Stack {
    std::string item;
    int amount = 0;
    int durability = -1;
    bool operator==(const Stack&) const = default;
};
void PrintTo(const Stack& stack, std::ostream* out);

// A server and phones over the in-memory wire on the game's templates, each phone joined with
// its own shipped character (thirty ordinary slots, then head, body-armour, leg-armour and feet
// slots, and a pick-up volume of radius 2) and streaming world items through its player object's
// volume (radius 120). Phone i's character stands at (i * FarApart, 0, 0).
class InventoryCluster {
public:
    static constexpr int OrdinarySlots = 30;
    static constexpr int HeadSlot = 30, BodyArmorSlot = 31, LegArmorSlot = 32, FeetSlot = 33;
    static constexpr int SlotCount = 34;
    static constexpr float StreamRadius = 120;
    static constexpr float FarApart = 3 * StreamRadius;

    // `frame`: the length of one simulated frame; long waits use longer frames. `set`: the
    // programs' component set every world loads; the client's draws screens.
    explicit InventoryCluster(std::size_t clients = 1, double frame = 1.0 / 60,
                              ComponentSet set = ComponentSet::Server);
    ~InventoryCluster();

    engine::test::TestCluster& Cluster() { return join->Cluster(); }
    engine::World& Server() { return Cluster().Server(); }
    engine::World& Phone(std::size_t i) { return Cluster().Client(i); }
    // The notices a phone shows now, oldest first.
    static std::vector<std::string> Notices(engine::World& phone);

    engine::GameObject& ServerCharacter(std::size_t i = 0);
    engine::GameObject& PhoneCharacter(std::size_t i = 0);
    std::uint32_t CharacterId(std::size_t i = 0) const { return characterIds.at(i); }
    InventoryManager& ServerInventory(std::size_t i = 0);
    InventoryManager& PhoneInventory(std::size_t i = 0);
    InventorySync& ServerSync(std::size_t i = 0);
    InventorySync& PhoneSync(std::size_t i = 0);
    ItemPickupManager& PhonePickup(std::size_t i = 0);

    const Inventory_Script& ItemNamed(const std::string& name) const;
    // Every ordinary slot taken by a stack of an item the tests do not add.
    static std::vector<Stack> FullOfOthers();
    // A whole inventory: `stacks` in the first ordinary slots, `head` worn.
    static std::vector<Stack> Wearing(const Stack& head, std::vector<Stack> stacks = {});
    // Sets the server's slots directly (no push) from stacks, the rest left empty.
    void SetSlots(const std::vector<Stack>& stacks, std::size_t i = 0);
    // Stacks for the first slots, the rest empty: a whole inventory to compare with.
    static std::vector<Stack> Padded(std::vector<Stack> stacks);
    // The server's (or phone's) slots as stacks.
    static std::vector<Stack> Stacks(const InventoryManager& inventory);
    // Moves both copies of a character.
    void MoveCharacter(const engine::Vec3& position, std::size_t i = 0);
    // World items lying on the server.
    std::vector<class Item*> ServerWorldItems();
    // Lets messages travel both ways.
    void Settle(double seconds = 0.1) { Cluster().Advance(seconds); }

    // A command of component type C from phone i, with hand-written arguments.
    template <class C>
    void SendRaw(const std::string& call, const engine::NetWriter& arguments, std::size_t i = 0) {
        engine::ClientTransport& wire = *Cluster().ClientNet(i).Transport();
        wire.Send(
            engine::Channel::Reliable,
            engine::test::raw::Call(engine::MessageType::Command, CharacterId(i),
                                    engine::RemoteCallId(engine::TypeName<C>(), call), arguments));
        wire.Flush();  // on the wire now, ahead of the server's next frame
    }

private:
    class NoSpawner : public NetworkSpawner {
    public:
        void SpawnOnNetwork(const SpawnOrder&) override {}
    };

    void Prepare(engine::World& world);

    NoSpawner spawner;
    std::unique_ptr<JoinCluster> join;
    std::vector<std::uint32_t> characterIds;
};

// Arguments written in wire order.
template <class... A>
engine::NetWriter Args(const A&... values) {
    engine::NetWriter writer;
    (engine::NetCodec<A>::Write(writer, values), ...);
    return writer;
}

}  // namespace game::test
