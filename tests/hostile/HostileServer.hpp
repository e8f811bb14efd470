#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/NetWriter.hpp"
#include "game/app/server/ServerProgram.hpp"

namespace game::test {

// What an honest player sees of the world, to compare before and after an attack: its own
// phone's node rows, inventory and objects; the server's copies of both bodies (the poses
// every phone is relayed) and the attacker's inventory; the player records.
struct View {
    std::vector<std::pair<float, bool>> nodes;
    std::vector<std::pair<int, int>> inventory;
    std::vector<std::pair<int, int>> attackerInventory;
    engine::Vec3 observerBody{0}, attackerBody{0};
    bool observerOwnsBody = false;
    std::size_t observerObjects = 0;
    std::size_t records = 0;
    // On the observer's phone: the hand model shown on each character, its own vitals.
    int observerHand = -2, attackerHand = -2;
    std::vector<float> observerVitals;
    bool operator==(const View&) const = default;
};
void PrintTo(const View& view, std::ostream* out);

// The real game server (the shipped data, the world scene "Map1", development sign-ins) in this
// process on the in-memory wire, and phones that join it as the client does: the shipped
// templates and node table, the scene managers, a signed-in user. Phone 0 plays honestly and
// observes; phone 1 is the modified client. Everything steps on one simulated clock.
class HostileServer {
public:
    static constexpr std::size_t Observer = 0, Attacker = 1;

    HostileServer();
    ~HostileServer();

    engine::World& Server() { return program->GetWorld(); }
    engine::World& Phone(std::size_t i) { return *phones.at(i); }
    std::shared_ptr<engine::MemoryNetwork> Network() { return network; }

    // A phone signed in as `account`, joined and holding its character; its index.
    std::size_t Join(const std::string& account);
    void Step();
    void Advance(double seconds);
    bool AdvanceUntil(const std::function<bool()>& done, double maxSeconds = 10);

    std::uint32_t PlayerObjectId(std::size_t i);
    std::uint32_t CharacterId(std::size_t i);
    bool Connected(std::size_t i);
    // Messages phone i's wire has delivered so far.
    std::size_t Received(std::size_t i) const;
    // A message as the modified client writes it: any object, any call key, any arguments.
    void Send(std::size_t i, std::uint32_t netId, std::uint32_t callKey,
              const engine::NetWriter& arguments,
              engine::Channel channel = engine::Channel::Reliable);
    void SendBytes(std::size_t i, const std::vector<std::uint8_t>& bytes,
                   engine::Channel channel = engine::Channel::Reliable);

    View Look();
    // The server still answers the observer: a step of its body on its phone reaches the
    // server's copy.
    bool Responsive();

private:
    std::shared_ptr<engine::MemoryNetwork> network;
    std::unique_ptr<ServerProgram> program;
    std::vector<std::unique_ptr<engine::World>> phones;
    std::vector<std::shared_ptr<std::size_t>> received;  // messages per phone
    std::uint32_t attackerPlayer = 0;
    double frame = 1.0 / 60;
};

}  // namespace game::test
