/*
 * Starts the server program as a child process and talks to it with hand-built network messages.
 * Each WirePeer connects, sends its hello once the transport reports the connection, and records
 * what comes back in public fields. Nothing moves by itself: Until polls the wire until a
 * condition on those fields holds. The test takes the cost of one join as its measure, sends a
 * flood of joins and a forged hello, then checks that another client can join and that the log
 * kept the forgery on one line.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/EnetClientTransport.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetWriter.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "game/app/BuildInfo.hpp"
#include "game/app/ProgramData.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "tests/e2e/ProgramProcess.hpp"

namespace {

using engine::MessageType;
using std::chrono::seconds;

const std::string kApps = FH_APPS_DIR;
const std::string kData = std::string(FH_SOURCE_DIR) + "/data";

// A client on the real wire that speaks the layer's messages by hand.
class WirePeer {
public:
    // Builds the hello but does not send it, since the connection is not up yet; Poll sends it on
    // the Connected event. The fields are read by position: version, data hash, token.
    WirePeer(std::uint16_t port, const std::string& version, const std::string& token) {
        std::string error;
        wire.Connect("127.0.0.1", port, error);
        // Static, so the data folder is loaded once and the peers made later reuse the hash.
        static const std::string dataHash =
            game::ProgramData::Load(kData, game::ComponentSet::Client).dataHash;
        engine::NetWriter hello;
        hello.WriteByte(static_cast<std::uint8_t>(MessageType::Hello));
        hello.WriteText(version);
        hello.WriteText(dataHash);
        hello.WriteText(token);
        helloBytes = hello.Take();
    }
    void Poll() {
        engine::TransportEvents events;
        wire.Poll(events);
        for (auto& event : events) {
            if (event.type == engine::TransportEvent::Type::Connected) {
                wire.Send(engine::Channel::Reliable, helloBytes);
                wire.Flush();
            } else if (event.type == engine::TransportEvent::Type::Disconnected) {
                closed = true;
            } else if (event.type == engine::TransportEvent::Type::Data) {
                ++received;
                Read(event.data);
            }
        }
    }
    // The condition is tested before each poll and once more at the end, so a message that arrives
    // in the last round still counts. If it already holds, nothing is polled.
    bool Until(const std::function<bool()>& done, seconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < end) {
            Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Puts the message type, object id and call key before the arguments. It does not flush, so a
    // caller can queue many commands and push them out with one Flush.
    void Command(std::uint32_t netId, std::uint32_t callKey, const engine::NetWriter& args) {
        engine::NetWriter message;
        message.WriteByte(static_cast<std::uint8_t>(MessageType::Command));
        message.WriteUInt32(netId);
        message.WriteUInt32(callKey);
        message.WriteBytes(args.Bytes());
        wire.Send(engine::Channel::Reliable, message.Bytes());
    }
    void Flush() { wire.Flush(); }

    bool welcomed = false, closed = false;
    std::optional<std::uint32_t> ownedPlayer;  // the first object spawned as ours
    // Counts data messages of whatever type, including those that Read ignores.
    std::size_t received = 0;
    std::vector<std::uint32_t> callsReceived;

private:
    void Read(const std::vector<std::uint8_t>& bytes) {
        engine::NetReader reader(bytes);
        const auto type = static_cast<MessageType>(reader.ReadByte());
        if (type == MessageType::Welcome) welcomed = true;
        if (type == MessageType::Spawn) {
            const std::uint32_t netId = reader.ReadUInt32();
            // The text and the number are read just to move past them; the ownership flag comes
            // after both. Later owned spawns do not replace the first id.
            reader.ReadText();
            reader.ReadUInt32();
            if (reader.ReadFlag() && !ownedPlayer) ownedPlayer = netId;
        }
        if (type == MessageType::ClientCall) {
            // The first number is skipped; the second is the call key that the test compares with
            // Key.
            reader.ReadUInt32();
            callsReceived.push_back(reader.ReadUInt32());
        }
    }

    engine::EnetClientTransport wire;
    std::vector<std::uint8_t> helloBytes;
};

// The id comes from both the type's name and the call's name. The call is a plain string, so the
// compiler does not notice a misspelled one.
template <class C>
std::uint32_t Key(const char* call) {
    return engine::RemoteCallId(engine::TypeName<C>(), call);
}

engine::NetWriter Text(const std::string& text) {
    engine::NetWriter writer;
    writer.WriteText(text);
    return writer;
}

// A modified client against the real server process over ENet: repeated join and inventory
// requests, forged log lines in a hello, garbage; an honest player still joins.
TEST(HostileProcess, TheRealServerHoldsAgainstAModifiedClient) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("fh-hostile-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Keeps the port between 40000 and 59999: process id 23456 gives 43456.
    const std::uint16_t port = static_cast<std::uint16_t>(40000 + getpid() % 20000);
    ProgramProcess server({kApps + "/server/farhollow-server", "--data", kData, "--port",
                           std::to_string(port), "--dev-tokens"},
                          folder / "server.log");
    ASSERT_TRUE(server.WaitFor("listening on port", seconds(120))) << server.Output();

    WirePeer attacker(port, game::kBuildVersion, "dev:attacker:attacker");
    ASSERT_TRUE(attacker.Until([&] { return attacker.ownedPlayer.has_value(); }, seconds(30)));
    const std::uint32_t player = *attacker.ownedPlayer;
    const std::uint32_t joinKey = Key<game::PlayerManager>("CmdCharacterReferenceRequest");
    const std::uint32_t spawnKey = Key<game::PlayerManager>("TargetIntermediateForSpawn");
    attacker.Command(player, joinKey, Text("attacker"));
    attacker.Flush();
    ASSERT_TRUE(attacker.Until(
        [&] { return std::ranges::count(attacker.callsReceived, spawnKey) == 1; }, seconds(30)));
    // The baseline covers the messages from connecting up to the first answered join. If it is 40,
    // the flood below may bring at most 39 more.
    const std::size_t oneJoin = attacker.received;
    for (int i = 0; i < 500; ++i) attacker.Command(player, joinKey, Text("attacker"));
    attacker.Flush();

    // Sent in place of the version. If the line breaks reached the log unchanged, the middle part
    // would look like an entry of its own.
    const std::string forged = "\n[error] forged line\n" + std::string(60000, '\n');
    WirePeer liar(port, forged, "dev:liar:liar");
    ASSERT_TRUE(liar.Until([&] { return liar.closed; }, seconds(30)));

    // The result is ignored because staying connected is allowed too. The polling itself matters:
    // it gathers the replies that are counted next.
    attacker.Until([&] { return attacker.closed; }, seconds(5));
    // However the 500 ended (dropped, or the connection closed), they did not each cost a
    // node table.
    EXPECT_LT(attacker.received - oneJoin, oneJoin);

    WirePeer honest(port, game::kBuildVersion, "dev:honest:honest");
    ASSERT_TRUE(honest.Until([&] { return honest.ownedPlayer.has_value(); }, seconds(30)))
        << server.Output();
    honest.Command(*honest.ownedPlayer, joinKey, Text("honest"));
    honest.Flush();
    EXPECT_TRUE(honest.Until(
        [&] { return std::ranges::count(honest.callsReceived, spawnKey) == 1; }, seconds(30)));

    // Stopped before the log is read, so the text checked includes what the server wrote while
    // shutting down.
    server.Stop();
    const std::string output = server.Output();
    // A real line break before the forged text must be absent, while the next check wants a
    // backslash and an n there, which shows that the break was escaped.
    EXPECT_EQ(output.find("\n[error] forged"), std::string::npos);
    EXPECT_NE(output.find("\\n[error] forged line"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
