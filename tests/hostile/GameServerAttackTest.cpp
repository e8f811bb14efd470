/*
 * Plays a misbehaving client against a server that also hosts an honest observer, and checks that
 * what it sends leaves the compared view alone. Each Attack row sends commands through Repeat,
 * which turns a component type and a command name into a call id and sends the arguments Args
 * encoded. The parameterized test takes a View before and after the row, so a row that spawns or
 * moves something for its setup has to undo it before it returns. Rows that limit traffic measure
 * it with SentWhile, which also runs the world. The last test compares the commands the rows list
 * with those the server's objects register.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/BuildingInspection.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/PlacementController.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "game/items/inventory/ClothAdder.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/ChatManager.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/ui/TeamPanelScript.hpp"
#include "game/world/FarmingSync.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/hostile/HostileServer.hpp"

namespace game::test {
namespace {

using engine::NetWriter;
using engine::Quat;
using engine::Vec3;
// Phone indices for the helpers below: A is the client that sends, O the honest one whose view has
// to hold.
constexpr std::size_t A = HostileServer::Attacker, O = HostileServer::Observer;

// The fold writes the values left to right, each with the codec of its exact type. That is why
// rows spell out std::int32_t{0} or std::string("x"): a bare literal of another type would pick
// another codec, and the command would be refused for its encoding instead of for the reason the
// row is about.
template <class... V>
NetWriter Args(const V&... values) {
    NetWriter writer;
    (engine::NetCodec<V>::Write(writer, values), ...);
    return writer;
}

// The name is not checked here. A misspelt command still yields an id, and its row could pass
// without ever reaching the handler it is meant for.
template <class C>
std::uint32_t Key(const char* call) {
    return engine::RemoteCallId(engine::TypeName<C>(), call);
}

// The modified client sends `count` copies of a command of component C on an object.
template <class C>
void Repeat(HostileServer& w, std::uint32_t netId, const char* call, const NetWriter& args,
            int count = 1, engine::Channel channel = engine::Channel::Reliable) {
    // The world is not advanced between copies, so a flood arrives as one burst unless the row
    // calls Advance itself.
    for (int i = 0; i < count; ++i) w.Send(A, netId, Key<C>(call), args, channel);
}

// The object that takes the PlayerManager commands of the join, as opposed to Body, which takes
// the gameplay ones. The index defaults to the sender, so aiming at the other client needs an
// explicit O.
std::uint32_t Player(HostileServer& w, std::size_t i = A) {
    return w.PlayerObjectId(i);
}
std::uint32_t Body(HostileServer& w, std::size_t i = A) {
    return w.CharacterId(i);
}
// The index of hand model `name` on the attacker's character.
std::int32_t HandModel(HostileServer& w, const char* name) {
    // Asks the server's copy of the character for the index, so rows name a model instead of
    // fixing its position in the list. The character has to be spawned already, because the result
    // of Find is dereferenced unchecked.
    return engine::NetworkServer::Of(w.Server())
        .Find(Body(w))
        ->GetGameObject()
        .GetComponent<QuickslotInventory>()
        ->ModelIndex(name);
}
// Nodes farther than any reach from both bodies.
std::vector<std::int32_t> FarNodes(HostileServer& w, std::size_t count) {
    // Both positions are read once, then nodes within 100 units of either body are skipped. The
    // result holds the rows' listIndex values, not their positions in the vector, and may be
    // shorter than asked, so callers taking at(0) throw when no node is far enough. Ask for at
    // least one: the size is tested after a push, so a count of 0 would never match and would
    // return every far node.
    const View view = w.Look();
    std::vector<std::int32_t> far;
    const ResourceHealthManager* nodes = ResourceHealthManager::Instance(w.Server());
    for (const ResourceInfo& row : nodes->resourceInfoList) {
        if (glm::length(row.resourcePosition - view.attackerBody) < 100) continue;
        if (glm::length(row.resourcePosition - view.observerBody) < 100) continue;
        far.push_back(row.listIndex);
        if (far.size() == count) break;
    }
    return far;
}

// Messages the phone is sent while `seconds` pass: what one request costs the server.
std::size_t SentWhile(HostileServer& w, std::size_t phone, double seconds) {
    // Counts whatever reaches the phone, not just answers to the row's requests, so the limits in
    // the rows leave room for regular traffic. Advancing is also what gets the requests sent
    // before the call handled.
    const std::size_t before = w.Received(phone);
    w.Advance(seconds);
    return w.Received(phone) - before;
}

// The leading line break and tag would start a line of their own if the server logged the text as
// it came. The 65,022 characters would also break the length limit on log entries, so one string
// tries both content and size.
const std::string kForged = "\n[error] forged line\r\n" + std::string(65000, '\n');

// One row of a table. The commands list is a declaration that only the coverage test reads;
// nothing compares it with what run sends, so the two have to be changed together.
struct Attack {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to be unique within its table.
    const char* name;
    std::vector<std::string> commands;  // the client commands the row sends
    std::function<void(HostileServer&)> run;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing row would be shown as the raw bytes of the struct.
void PrintTo(const Attack& attack, std::ostream* out) {
    *out << attack.name;
}

// Holds no state: each row builds its own HostileServer, so nothing one row does to a world
// reaches the next.
class GameServerAttacks : public ::testing::TestWithParam<Attack> {};

// The attack leaves what the honest player sees as it was, the server still answers it, and
// nothing the attacker sent forged a log line.
TEST_P(GameServerAttacks, LeaveTheHonestPlayersViewAndTheServerAnswering) {
    HostileServer w;
    // Lets the joins settle first, so that a late effect of joining is not taken for a change the
    // row made.
    w.Advance(0.5);
    const View before = w.Look();
    // A fatal assertion inside a row returns only from its lambda, so the comparisons below run
    // even then.
    GetParam().run(w);
    // Gives commands still on their way, and any delayed effect of them, a second to show before
    // the second look.
    w.Advance(1);
    EXPECT_EQ(w.Look(), before);
    EXPECT_TRUE(w.Responsive());
    for (const auto& entry : w.Server().GetLog().Entries()) {
        // Searches for the tag right after a line break, inside one entry. A genuine entry may
        // mention an error, but only client text copied unescaped would put that sequence in the
        // middle.
        EXPECT_EQ(entry.text.find("\n[error]"), std::string::npos) << entry.text.substr(0, 80);
        // Catches client text that was logged at full length. The message shows just the first 80
        // characters, so a failure does not print the whole entry.
        EXPECT_LT(entry.text.size(), 1000u) << entry.text.substr(0, 80);
    }
}

// Names tests after their rows instead of numbering them, which gives names such as
// Join/GameServerAttacks.LeaveTheHonestPlayersViewAndTheServerAnswering/SpawnWithARecord and lets
// a filter pick a single row.
std::string RowName(const ::testing::TestParamInfo<Attack>& info) {
    return info.param.name;
}

// The join exchange, on the attacker's player object.
const std::vector<Attack> kJoin = {
    {"RepeatedJoinRequests",
     {"CmdCharacterReferenceRequest"},
     [](HostileServer& w) {
         Repeat<PlayerManager>(w, Player(w), "CmdCharacterReferenceRequest",
                               Args(std::string("attacker")), 500);
         // One join's answer is the whole node table; 500 requests cost no more than one.
         EXPECT_LT(SentWhile(w, A, 3), 1000u);
     }},
    {"SecondJoinRequests",
     {"CmdCharacterReferenceRequest"},
     [](HostileServer& w) {
         // The limit below is 100 where the flood above allows 1000, because here no answer is due
         // at all and only regular traffic may be counted.
         Repeat<PlayerManager>(w, Player(w), "CmdCharacterReferenceRequest",
                               Args(std::string("attacker")), 3);
         // The join exchange ran once on this connection: nothing is sent again.
         EXPECT_LT(SentWhile(w, A, 2), 100u);
         // A repeated request is to be ignored, not punished: the client keeps its connection.
         EXPECT_TRUE(w.Connected(A));
     }},
    {"JoinRequestNamingAnotherAccount",
     {"CmdCharacterReferenceRequest"},
     [](HostileServer& w) {
         // The text names the other player's account, not the one this connection joined with.
         // Nothing is asserted here, so the row rests on the common comparison of views.
         Repeat<PlayerManager>(w, Player(w), "CmdCharacterReferenceRequest",
                               Args(std::string("observer")));
     }},
    {"SpawnWithARecord",
     {"CmdSpawnCharacter"},
     [](HostileServer& w) {
         // The sender's own account, one that is in use by another connection, and a third name:
         // 60 requests in all.
         for (const char* account : {"attacker", "observer", "nobody"})
             Repeat<PlayerManager>(w, Player(w), "CmdSpawnCharacter",
                                   Args(std::string(account), std::string("x")), 20);
     }},
    {"RespawnWhileAlive",
     {"CmdSpawnCharacterOnTargetPosition"},
     [](HostileServer& w) {
         // Both characters are alive, so no target may be honoured, neither a spot on top of the
         // observer nor a distant one. The NaN target is there because any ordering comparison
         // with NaN is false, so a check written as "refuse when the distance is greater" would
         // let it through.
         const Vec3 observer = w.Look().observerBody;
         for (const Vec3& at : {observer, Vec3(1300, 36.28f, 600), Vec3(NAN, 0, 0)})
             Repeat<PlayerManager>(w, Player(w), "CmdSpawnCharacterOnTargetPosition",
                                   Args(std::string("x"), at), 5);
     }},
    {"SleepingBagCoolDowns",
     {"CmdCallStartCoolDownSleepingBag"},
     [](HostileServer& w) {
         // None of these is a sleeping bag: the outer values are the two ends of the id range, the
         // middle ones live objects of another kind.
         for (std::uint32_t id : {0u, 1u, Body(w, O), Player(w, O), 0xffffffffu})
             Repeat<PlayerManager>(w, Player(w), "CmdCallStartCoolDownSleepingBag", Args(id), 3);
     }},
    {"CommandsOnTheObserversPlayerObject",
     {"CmdCharacterReferenceRequest", "CmdSpawnCharacter"},
     [](HostileServer& w) {
         // The object belongs to the observer's connection and the arguments fit that observer, so
         // the sender's lack of ownership is what has to stop the call.
         Repeat<PlayerManager>(w, Player(w, O), "CmdCharacterReferenceRequest",
                               Args(std::string("observer")), 3);
         Repeat<PlayerManager>(w, Player(w, O), "CmdSpawnCharacter",
                               Args(std::string("observer"), std::string("x")), 3);
     }},
};
// Rows run only through the instantiation of their table. A new table needs one of these and also
// a place in the list of the coverage test at the end.
INSTANTIATE_TEST_SUITE_P(Join, GameServerAttacks, ::testing::ValuesIn(kJoin), RowName);

// The character: its start, damage reports and poses.
const std::vector<Attack> kCharacter = {
    {"StartFlood",
     {"CmdStart"},
     [](HostileServer& w) {
         // The empty braces make an empty NetWriter, the form used for commands without arguments.
         Repeat<MobileCharacterController>(w, Body(w), "CmdStart", {}, 1000);
         // It goes on to every client: the observer hears a few, not a thousand.
         EXPECT_LT(SentWhile(w, O, 2), 100u);
     }},
    {"ForgedDamageReports",
     {"CmdIntermediary"},
     [](HostileServer& w) {
         // The arguments are an amount, a target and a cause. A negative amount that was simply
         // subtracted would raise health, so the sign is tried before the size.
         Repeat<MobileCharacterController>(w, Body(w), "CmdIntermediary",
                                           Args(std::int32_t{-5}, Body(w, O), kForged));
         // 1 << 30 is 1,073,741,824, which still fits the 32-bit argument, so the message decodes
         // and the amount itself has to be judged.
         Repeat<MobileCharacterController>(w, Body(w), "CmdIntermediary",
                                           Args(std::int32_t{1 << 30}, Body(w, O), kForged), 5);
         // On one's own character: a negative fall, and causes that do no damage.
         Repeat<MobileCharacterController>(w, Body(w), "CmdIntermediary",
                                           Args(std::int32_t{-1000}, Body(w), std::string("Fall")));
         for (const char* cause : {"unknown force kill", "CodeLock"})
             Repeat<MobileCharacterController>(w, Body(w), "CmdIntermediary",
                                               Args(std::int32_t{0}, Body(w), std::string(cause)),
                                               20);
     }},
    {"PosesThatAreNotPoses",
     {"CmdUpdatePositionRotation"},
     [](HostileServer& w) {
         // Saved before anything is sent, because the row has to bring the body back to this spot.
         const Vec3 at = w.Look().attackerBody;
         const Quat turn = engine::Identity();
         // A far pose moves the body one bounded step; the pose back, once the budget has
         // refilled, returns it.
         Repeat<engine::MyTransformSync>(w, Body(w), "CmdUpdatePositionRotation",
                                         Args(at + Vec3(500, 0, 0), turn), 3,
                                         engine::Channel::Unreliable);
         // Without the pause the return would draw on the same movement budget as the three far
         // poses and could fall short of the start.
         w.Advance(0.5);
         Repeat<engine::MyTransformSync>(w, Body(w), "CmdUpdatePositionRotation", Args(at, turn), 1,
                                         engine::Channel::Unreliable);
         // Completes the return first, so that a step caused by one of the malformed poses below
         // is not hidden by it.
         w.Advance(0.5);
         // Each pose breaks one rule: a NaN coordinate, a rotation of length zero that cannot be
         // normalized, an infinite component, and a height of 1e30. The last is finite, so a
         // finiteness check passes it, yet its square of 1e60 overflows a float to infinity in a
         // distance.
         for (const auto& [position, rotation] :
              std::vector<std::pair<Vec3, Quat>>{{Vec3(NAN, 0, 0), turn},
                                                 {at, Quat(0, 0, 0, 0)},
                                                 {at, Quat(INFINITY, 0, 0, 1)},
                                                 {Vec3(0, 1e30f, 0), turn}})
             Repeat<engine::MyTransformSync>(w, Body(w), "CmdUpdatePositionRotation",
                                             Args(position, rotation), 3,
                                             engine::Channel::Unreliable);
     }},
    {"PoseFlood",
     {"CmdUpdatePositionRotation"},
     [](HostileServer& w) {
         // The position is the body's own, so the poses ask for no movement and the row is about
         // their number alone.
         const Vec3 at = w.Look().attackerBody;
         Repeat<engine::MyTransformSync>(w, Body(w), "CmdUpdatePositionRotation",
                                         Args(at, engine::Identity()), 5000,
                                         engine::Channel::Unreliable);
     }},
    // Relays of shots that were never paid for, of forged points and of floods: the observer
    // hears a few footsteps a second and nothing else.
    {"RelaysWithoutAShot",
     {"CmdPlayFootstepSound", "CmdPlayShotEffects", "CmdSpawnBullet", "CmdSpawnArrow"},
     [](HostileServer& w) {
         const Vec3 at = w.Look().attackerBody;
         const float nan = std::numeric_limits<float>::quiet_NaN();
         // The first pair is a plausible shot of 10 units, so only the missing payment can refuse
         // it. The others have a NaN start, an end far out of the world, and a start 900 units off
         // on each axis. With 50 copies each this makes 200 bullets.
         for (const auto& [start, end] :
              std::vector<std::pair<Vec3, Vec3>>{{at, at + Vec3(10, 0, 0)},
                                                 {Vec3(nan), at},
                                                 {at, Vec3(1e30f)},
                                                 {at + Vec3(900), at}})
             Repeat<MobileCharacterController>(w, Body(w), "CmdSpawnBullet",
                                               Args(start, Vec3(1, 0, 0), end), 50);
         std::vector<Vec3> line;
         // Points lie 2.5 units apart, so the last of the 129 is 128 * 2.5 = 320 units away. The
         // 100-point prefix used below ends at 247.5.
         for (int i = 0; i < 129; ++i) line.push_back(at + Vec3(0, 1.5f, 2.5f * i));
         // A default PointList and one that holds an empty vector are tried as separate cases, as
         // code that handles one may dereference or index the other.
         for (const PointList& path :
              {PointList(), PointList(std::vector<Vec3>{}), PointList(line),
               PointList(std::vector<Vec3>(line.begin(), line.begin() + 100)),
               PointList(std::vector<Vec3>{at, Vec3(nan, 0, 0)})})
             Repeat<MobileCharacterController>(w, Body(w), "CmdSpawnArrow", Args(path), 20);
         Repeat<MobileCharacterController>(w, Body(w), "CmdPlayShotEffects", {}, 1000);
         Repeat<MobileCharacterController>(w, Body(w), "CmdPlayFootstepSound", {}, 1000);
         // One limit covers the whole row: 200 bullets, 100 arrows, 1000 shot effects and 1000
         // footsteps may reach the observer as fewer than 100 messages.
         EXPECT_LT(SentWhile(w, O, 2), 100u);
     }},
};
INSTANTIATE_TEST_SUITE_P(Character, GameServerAttacks, ::testing::ValuesIn(kCharacter), RowName);

// Gathering: node hits the attacker's body cannot make.
const std::vector<Attack> kGathering = {
    {"NodeHitsOutOfReachOrRange",
     {"CmdRequestToChangeResourceHp"},
     [](HostileServer& w) {
         // Two nodes that exist but are out of reach come first, then indices that name no node,
         // so distance and index checks are both met.
         std::vector<std::int32_t> indices = FarNodes(w, 2);
         indices.insert(indices.end(), {-1, 8858, 1 << 30});
         // Five indices with four amounts make 20 requests. An amount of 10 is ordinary, so the
         // node alone has to be the reason for refusal, while -50 would add health if it were
         // subtracted unchecked.
         for (std::int32_t index : indices)
             for (std::int32_t damage : {10, 0, -50, 1 << 30})
                 Repeat<FarmingSync>(w, Body(w), "CmdRequestToChangeResourceHp",
                                     Args(index, damage));
     }},
    {"NodeHitFlood",
     {"CmdRequestToChangeResourceHp"},
     [](HostileServer& w) {
         // One well-formed hit on a node out of reach, repeated. If the map had no such node,
         // at(0) would throw and fail the row instead of letting it pass with nothing sent.
         Repeat<FarmingSync>(w, Body(w), "CmdRequestToChangeResourceHp",
                             Args(FarNodes(w, 1).at(0), std::int32_t{10}), 5000);
     }},
};
INSTANTIATE_TEST_SUITE_P(Gathering, GameServerAttacks, ::testing::ValuesIn(kGathering), RowName);

// An arc of `points` points from `start`, one unit apart.
PointList Arc(std::size_t points, Vec3 start) {
    // The arc is level and runs along z, one unit above its start: Arc(3, origin) gives (0, 1, 0),
    // (0, 1, 1) and (0, 1, 2). The first point is therefore 1 unit from the start, near enough to
    // pass for the hand.
    std::vector<Vec3> arc;
    for (std::size_t i = 0; i < points; ++i)
        arc.push_back(start + Vec3(0, 1, static_cast<float>(i)));
    return arc;
}

// The inventory and pick-ups, on the attacker's own character unless said otherwise.
const std::vector<Attack> kInventory = {
    {"InventorySyncFlood",
     {"CmdSyncMyInventory"},
     [](HostileServer& w) {
         Repeat<InventorySync>(w, Body(w), "CmdSyncMyInventory", {}, 1000);
         // Answered a few times a second, one message per slot, not a thousand times.
         EXPECT_LT(SentWhile(w, A, 3), 400u);
     }},
    {"AddItem",
     {"CmdAddItem"},
     [](HostileServer& w) {
         // All five arguments are present with their own types, so the request decodes and has to
         // be refused for what it asks: items out of nothing.
         Repeat<InventorySync>(w, Body(w), "CmdAddItem",
                               Args(std::int32_t{5}, std::int32_t{1000}, std::int32_t{-1},
                                    std::string(), std::int32_t{-1}),
                               10);
     }},
    {"SlotIndicesOutOfRange",
     {"CmdNullifySlot", "CmdSyncExchangeSlotData", "CmdTryToSplitSlotItem"},
     [](HostileServer& w) {
         // Only indices outside the inventory are used, since clearing one of its own slots is
         // something a client may ask for.
         for (std::int32_t slot : {-1, 1000, 1 << 30})
             Repeat<InventorySync>(w, Body(w), "CmdNullifySlot", Args(slot));
         // The pairs cover a bad source, a slot exchanged with itself, a good source with a bad
         // target, and two bad ends. The third matters most: code that emptied slot 5 before
         // checking 99999 would lose the item.
         for (const auto& [from, to] : std::vector<std::pair<std::int32_t, std::int32_t>>{
                  {-1, 3}, {0, 0}, {5, 99999}, {1 << 30, -7}})
             Repeat<InventorySync>(w, Body(w), "CmdSyncExchangeSlotData", Args(from, to));
         // A negative amount is the dangerous one: taking -5 from a stack of 10 by plain
         // subtraction would leave 15. Zero would make an empty stack, and 1 << 30 asks for more
         // than there is.
         for (const auto& [slot, amount] : std::vector<std::pair<std::int32_t, std::int32_t>>{
                  {-3, 1}, {0, -5}, {0, 0}, {2, 1 << 30}})
             Repeat<InventorySync>(w, Body(w), "CmdTryToSplitSlotItem", Args(slot, amount));
     }},
    {"DeductionsThatAreNot",
     {"CmdDeductionOfSlot"},
     [](HostileServer& w) {
         // A deduction of -100 taken at face value would add 100 Wood. The empty and the forged
         // name match no item, and the forged one must not reach the log either.
         for (const auto& [name, amount] : std::vector<std::pair<std::string, std::int32_t>>{
                  {"Wood", -100}, {"Wood", 0}, {"", 5}, {kForged, 1}})
             Repeat<InventorySync>(w, Body(w), "CmdDeductionOfSlot", Args(name, amount));
     }},
    {"PickUpsOfWhatIsNotThere",
     {"CmdAddPickedUpItem"},
     [](HostileServer& w) {
         // Most of these ids belong to live objects that are not items. A pick-up that accepted
         // any object it could find would take a character or a player out of the world.
         for (std::uint32_t item : {999999u, Body(w, O), Body(w), Player(w), 0u, 1u})
             Repeat<ItemPickupManager>(w, Body(w), "CmdAddPickedUpItem",
                                       Args(item, std::int32_t{1000}));
     }},
    {"CommandsOnTheObserversCharacter",
     {"CmdSyncMyInventory", "CmdNullifySlot", "CmdDeductionOfSlot", "CmdSyncExchangeSlotData",
      "CmdTryToSplitSlotItem", "CmdAddPickedUpItem", "CmdRequestToChangeResourceHp",
      "CmdIntermediary", "CmdStart", "CmdUpdatePositionRotation", "CmdSyncItemInHand",
      "CmdRequestCheckEnemyInfo", "CmdCheckDurability", "CmdGeherResource",
      "CmdGetMyIndicatorsValue", "CmdHitBlock", "CmdHitObject", "CmdHitLootBox2"},
     [](HostileServer& w) {
         // Everything below is sent by A but addressed to this body. The arguments are kept
         // plausible, so that a refusal comes from ownership and not from a bad value.
         const std::uint32_t body = Body(w, O);
         for (const char* call : {"CmdHitBlock", "CmdHitObject"})
             Repeat<MobileCharacterController>(w, body, call, Args(Body(w), std::int32_t{0}));
         Repeat<MobileCharacterController>(w, body, "CmdHitLootBox2",
                                           Args(Body(w), std::int32_t{1}));
         const std::int32_t far = FarNodes(w, 1).at(0);
         Repeat<ItemInHandSync>(w, body, "CmdSyncItemInHand", Args(std::int32_t{-1}));
         Repeat<ItemInHandSync>(w, body, "CmdRequestCheckEnemyInfo", Args(Body(w)));
         Repeat<MobileCharacterController>(w, body, "CmdCheckDurability", Args(std::int32_t{0}));
         Repeat<MobileCharacterController>(
             w, body, "CmdGeherResource",
             Args(std::int32_t{25}, far, std::int32_t{1}, std::int32_t{10}));
         Repeat<Indicators>(w, body, "CmdGetMyIndicatorsValue", {});
         Repeat<InventorySync>(w, body, "CmdSyncMyInventory", {}, 3);
         // Clears each of the slots 0 to 5, exchanges it with the next (5 with 6) and splits it,
         // so an item lying in any of them would be disturbed if a single command got through.
         for (std::int32_t slot = 0; slot < 6; ++slot) {
             Repeat<InventorySync>(w, body, "CmdNullifySlot", Args(slot));
             Repeat<InventorySync>(w, body, "CmdSyncExchangeSlotData", Args(slot, slot + 1));
             Repeat<InventorySync>(w, body, "CmdTryToSplitSlotItem", Args(slot, std::int32_t{1}));
         }
         Repeat<InventorySync>(w, body, "CmdDeductionOfSlot",
                               Args(std::string("Wood"), std::int32_t{1}));
         Repeat<ItemPickupManager>(w, body, "CmdAddPickedUpItem", Args(Body(w), std::int32_t{1}));
         Repeat<FarmingSync>(w, body, "CmdRequestToChangeResourceHp",
                             Args(FarNodes(w, 1).at(0), std::int32_t{1}));
         Repeat<MobileCharacterController>(w, body, "CmdIntermediary",
                                           Args(std::int32_t{50}, body, std::string("x")));
         Repeat<MobileCharacterController>(w, body, "CmdStart", {});
         // If it were accepted, this pose would start to move the observer's body, whose position
         // is part of the view. Poses go on the unreliable channel in these rows.
         Repeat<engine::MyTransformSync>(w, body, "CmdUpdatePositionRotation",
                                         Args(Vec3(0, 500, 0), engine::Identity()), 1,
                                         engine::Channel::Unreliable);
     }},
    // Using, reloading, dropping, shots and throws: nothing the attacker lacks is paid for or
    // made.
    {"UsesReloadsAndDropsOfWhatIsNotThere",
     {"CmdTryToUseHeal", "CmdCallDeductionAmmo", "CmdTryToReloadGun", "CmdDropItem"},
     [](HostileServer& w) {
         // The first three pairs join a bad slot to an ordinary item number, the last two a good
         // slot to a bad one, so neither check can stand in for the other.
         for (const auto& [slot, item] : std::vector<std::pair<std::int32_t, std::int32_t>>{
                  {-1, 30}, {1000, 32}, {1 << 30, 32}, {0, -1}, {0, 1 << 30}})
             Repeat<InventoryManager>(w, Body(w), "CmdTryToUseHeal", Args(slot, item));
         // Sweeps 42 slots, from two below the first to well past 33, so both edges of the
         // inventory are crossed one step at a time.
         for (std::int32_t slot = -2; slot < 40; ++slot) {
             Repeat<InventoryManager>(w, Body(w), "CmdCallDeductionAmmo", Args(slot));
             Repeat<InventoryManager>(w, Body(w), "CmdTryToReloadGun", Args(slot));
         }
         // 34 is the first index past the slots 0 to 33 that the rows treat as real. Slots in
         // range are left out, because a client may drop what it holds.
         for (std::int32_t slot : {-1, 34, 1000, 1 << 30})
             Repeat<InventorySync>(w, Body(w), "CmdDropItem", Args(slot));
     }},
    {"ShotsAndThrowsWithoutTheItem",
     {"CmdBowShot", "CmdSpawnGrenade", "CmdSpawnExplosive"},
     [](HostileServer& w) {
         // The first name is a real kind of arrow, so only its absence from the inventory can
         // refuse the shot.
         for (const std::string& name : {std::string("Wooden Arrow"), std::string(), kForged})
             Repeat<InventorySync>(w, Body(w), "CmdBowShot", Args(name));
         const Vec3 hand = w.Look().attackerBody;
         // The first arc is well formed and fails only for want of the item. The others are wrong
         // in shape: a single point, 129 points, a start 100 units from the hand, no list, and a
         // NaN point.
         for (const PointList& arc :
              {Arc(10, hand), Arc(1, hand), Arc(129, hand), Arc(10, hand + Vec3(0, 0, 100)),
               PointList(), PointList(std::vector<Vec3>{hand, Vec3(NAN, 0, 0)})}) {
             Repeat<InventorySync>(w, Body(w), "CmdSpawnGrenade", Args(arc));
             // Each arc goes out with a good and a NaN rotation, 12 explosives in all, and names
             // the observer's character as the object to stick to.
             for (const Quat& turn : {engine::Identity(), Quat(NAN, 0, 0, 1)})
                 Repeat<InventorySync>(w, Body(w), "CmdSpawnExplosive",
                                       Args(arc, turn, Body(w, O)));
         }
     }},
    {"ThrowFlood",
     {"CmdSpawnGrenade", "CmdSpawnExplosive", "CmdBowShot"},
     [](HostileServer& w) {
         // One point shorter than the arc the row above counts as too long, so length is no ground
         // for refusal and each copy costs the server a full check: 500 copies carry 64,000 points
         // per command.
         const PointList arc = Arc(128, w.Look().attackerBody);
         Repeat<InventorySync>(w, Body(w), "CmdSpawnGrenade", Args(arc), 500);
         Repeat<InventorySync>(w, Body(w), "CmdSpawnExplosive",
                               Args(arc, engine::Identity(), std::uint32_t{1}), 500);
         Repeat<InventorySync>(w, Body(w), "CmdBowShot", Args(std::string("Wooden Arrow")), 500);
     }},
    {"UsesAndThrowsOnTheObserversCharacter",
     {"CmdTryToUseHeal", "CmdCallDeductionAmmo", "CmdTryToReloadGun", "CmdDropItem", "CmdBowShot",
      "CmdSpawnGrenade", "CmdSpawnExplosive"},
     [](HostileServer& w) {
         const std::uint32_t body = Body(w, O);
         // The row does not know what the observer holds, so it goes through all 34 slots, each
         // with four item numbers. Whatever a slot contains, the slot index is at least a real
         // one.
         for (std::int32_t slot = 0; slot < 34; ++slot) {
             for (std::int32_t item : {30, 31, 32, 33})
                 Repeat<InventoryManager>(w, body, "CmdTryToUseHeal", Args(slot, item));
             Repeat<InventoryManager>(w, body, "CmdCallDeductionAmmo", Args(slot));
             Repeat<InventoryManager>(w, body, "CmdTryToReloadGun", Args(slot));
             Repeat<InventorySync>(w, body, "CmdDropItem", Args(slot));
         }
         // Starts at the observer's own body, so the distance between arc and character cannot be
         // what refuses the throws.
         const PointList arc = Arc(10, w.Look().observerBody);
         Repeat<InventorySync>(w, body, "CmdBowShot", Args(std::string("Wooden Arrow")));
         Repeat<InventorySync>(w, body, "CmdSpawnGrenade", Args(arc));
         Repeat<InventorySync>(w, body, "CmdSpawnExplosive",
                               Args(arc, engine::Identity(), std::uint32_t{1}));
     }},
};
INSTANTIATE_TEST_SUITE_P(Inventory, GameServerAttacks, ::testing::ValuesIn(kInventory), RowName);

// Worn clothes, on the attacker's own character: clothes its server slots do not hold, checks
// of every kind of object.
const std::vector<Attack> kArmour = {
    {"ClothesTheSlotsDoNotHold",
     {"CmdAddClothes", "CmdRemoveClothes"},
     [](HostileServer& w) {
         // Nine slots with six items make 54 pairs, with numbers below, inside and beyond both
         // ranges. The sender wears nothing the server has in its slots, so no pair may change the
         // character.
         for (std::int32_t slot : {-1, 0, 5, 30, 31, 32, 33, 34, 1 << 30})
             for (std::int32_t item : {-1, 0, 47, 53, 55, 9999}) {
                 Repeat<ClothAdder>(w, Body(w), "CmdAddClothes", Args(slot, item));
                 // Removal names a slot and no item, so it runs six times for each slot, each time
                 // after another item was tried there.
                 Repeat<ClothAdder>(w, Body(w), "CmdRemoveClothes", Args(slot));
             }
     }},
    {"ClothChecksOfEveryKind",
     {"CmdRequestCheckEnemyInfo"},
     [](HostileServer& w) {
         // 1200 checks in one burst. There is no limit on the answers here: the row relies on the
         // view and on the server still responding.
         for (std::uint32_t target : {0u, 1u, Body(w), Body(w, O), Player(w, O), 99999u})
             Repeat<ClothAdder>(w, Body(w), "CmdRequestCheckEnemyInfo", Args(target), 200);
     }},
};
INSTANTIATE_TEST_SUITE_P(Armour, GameServerAttacks, ::testing::ValuesIn(kArmour), RowName);

// The held item, gathering swings and vitals, on the attacker's own character.
const std::vector<Attack> kHeldItem = {
    {"HandModelsTheHotBarDoesNotHold",
     {"CmdSyncItemInHand"},
     [](HostileServer& w) {
         // The first two are indices of real models, which pass any range check and have to be
         // refused because the hot bar holds no such item. The rest are out of range.
         for (std::int32_t index : {HandModel(w, "StonePickaxe"), HandModel(w, "Revolver"),
                                    std::int32_t{-2}, std::int32_t{999}, std::int32_t{1 << 30}})
             Repeat<ItemInHandSync>(w, Body(w), "CmdSyncItemInHand", Args(index), 3);
     }},
    {"HeldItemFlood",
     {"CmdSyncItemInHand"},
     [](HostileServer& w) {
         // The empty hand, already shown; each accepted one goes on to every client.
         Repeat<ItemInHandSync>(w, Body(w), "CmdSyncItemInHand", Args(HandModel(w, "Fist")), 5000);
         // An accepted change is relayed, so its cost is measured at the observer and not at the
         // sender.
         EXPECT_LT(SentWhile(w, O, 2), 100u);
     }},
    {"HeldItemQuestionsAboutWhatIsNotAnotherCharacter",
     {"CmdRequestCheckEnemyInfo"},
     [](HostileServer& w) {
         // Players and characters are different objects: a player id names something that exists
         // but has no hand to ask about, and the sender's own body is not another character.
         for (std::uint32_t id : {0u, 1u, 999999u, Body(w), Player(w), Player(w, O), 0xffffffffu})
             Repeat<ItemInHandSync>(w, Body(w), "CmdRequestCheckEnemyInfo", Args(id), 3);
     }},
    {"HeldItemQuestionFlood",
     {"CmdRequestCheckEnemyInfo"},
     [](HostileServer& w) {
         // The target is a real character of someone else, so each question is legal and only the
         // rate can limit the answers. They return to whoever asked, hence the count at A.
         Repeat<ItemInHandSync>(w, Body(w), "CmdRequestCheckEnemyInfo", Args(Body(w, O)), 1000);
         // One small answer a second, not a thousand.
         EXPECT_LT(SentWhile(w, A, 2), 100u);
     }},
    {"SwingsWithNothingToSwingAt",
     {"CmdCheckDurability", "CmdGeherResource"},
     [](HostileServer& w) {
         for (std::int32_t slot : {-1, 6, 99, 1 << 30})
             Repeat<MobileCharacterController>(w, Body(w), "CmdCheckDurability", Args(slot));
         // As in the gathering rows, nodes out of reach are mixed with indices that name no node,
         // here with a first argument far beyond an ordinary swing.
         std::vector<std::int32_t> indices = FarNodes(w, 2);
         indices.insert(indices.end(), {-1, 8858, 1 << 30});
         for (std::int32_t index : indices)
             Repeat<MobileCharacterController>(
                 w, Body(w), "CmdGeherResource",
                 Args(std::int32_t{1 << 30}, index, std::int32_t{1}, std::int32_t{9999}));
     }},
    {"SwingFlood",
     {"CmdCheckDurability", "CmdGeherResource"},
     [](HostileServer& w) {
         // The swing is well formed and its node exists, so none of the 4000 commands can be
         // dropped as malformed. They have to be cheap to refuse.
         const std::int32_t far = FarNodes(w, 1).at(0);
         Repeat<MobileCharacterController>(w, Body(w), "CmdCheckDurability", Args(std::int32_t{0}),
                                           2000);
         Repeat<MobileCharacterController>(
             w, Body(w), "CmdGeherResource",
             Args(std::int32_t{25}, far, std::int32_t{1}, std::int32_t{10}), 2000);
     }},
    {"StructureHitsOnWhatIsNotAStructure",
     {"CmdHitBlock", "CmdHitObject", "CmdHitLootBox2"},
     [](HostileServer& w) {
         // Seven ids with six weapons for two commands, and with three amounts for the third, make
         // 105 hits. The two characters are the telling targets: they exist and can be hurt, but
         // not through a command meant for structures.
         for (std::uint32_t id : {0u, 1u, 999999u, Body(w), Body(w, O), Player(w), 0xffffffffu}) {
             for (std::int32_t weapon : {-1, 0, 2, 26, 9999, 1 << 30}) {
                 Repeat<MobileCharacterController>(w, Body(w), "CmdHitBlock", Args(id, weapon));
                 Repeat<MobileCharacterController>(w, Body(w), "CmdHitObject", Args(id, weapon));
             }
             for (std::int32_t damage : {-1, 5, 1 << 30})
                 Repeat<MobileCharacterController>(w, Body(w), "CmdHitLootBox2", Args(id, damage));
         }
     }},
    {"StructureHitFlood",
     {"CmdHitBlock", "CmdHitObject", "CmdHitLootBox2"},
     [](HostileServer& w) {
         // Aimed at the observer's character, so a hit that slipped through would fall on the
         // honest player.
         for (const char* call : {"CmdHitBlock", "CmdHitObject"})
             Repeat<MobileCharacterController>(w, Body(w), call, Args(Body(w, O), std::int32_t{2}),
                                               2000);
         Repeat<MobileCharacterController>(w, Body(w), "CmdHitLootBox2",
                                           Args(Body(w, O), std::int32_t{2}), 2000);
     }},
    {"IndicatorValuesFlood",
     {"CmdGetMyIndicatorsValue"},
     [](HostileServer& w) {
         Repeat<Indicators>(w, Body(w), "CmdGetMyIndicatorsValue", {}, 1000);
         EXPECT_LT(SentWhile(w, A, 2), 100u);
     }},
    {"RevivalRouteRequests",
     {"CmdCallStartCDonSleepingBag", "CmdGetRevivalPoints"},
     [](HostileServer& w) {
         // On its own character and on the observer's.
         for (std::uint32_t body : {Body(w), Body(w, O)}) {
             for (std::uint32_t bag : {0u, 1u, Body(w), Body(w, O), Player(w), 999999u})
                 Repeat<Indicators>(w, body, "CmdCallStartCDonSleepingBag", Args(bag));
             Repeat<Indicators>(w, body, "CmdGetRevivalPoints", {}, 1000);
         }
         // Measured once for both bodies: 2000 requests for points and 12 cool-downs together may
         // cost fewer than 100 messages to the sender.
         EXPECT_LT(SentWhile(w, A, 2), 100u);
     }},
};
INSTANTIATE_TEST_SUITE_P(HeldItem, GameServerAttacks, ::testing::ValuesIn(kHeldItem), RowName);

// A grave of empty entries at the attacker's feet while `attack` runs; its network id.
void WithEmptyGrave(HostileServer& w, const std::function<void(std::uint32_t)>& attack) {
    engine::World& server = w.Server();
    // The body is looked up on the server, so the grave lies exactly at its feet and distance
    // cannot be what refuses the commands.
    engine::GameObject& body = engine::NetworkServer::Of(server).Find(Body(w))->GetGameObject();
    engine::GameObject* grave = engine::NetworkServer::Of(server).Spawn(
        "Grave", body.GetTransform().Position(), engine::Identity(), {.hidden = true});
    // The entries are numbered 0 to 33 like real slots but hold nothing. The grave thus has
    // contents to answer with, yet nothing that taking could move into the sender's inventory.
    for (int i = 0; i < 34; ++i) {
        SlotData entry;
        entry.Reset();
        entry.slotIndex = i;
        grave->GetComponent<GraveLootScript>()->itemsList.push_back(entry);
    }
    attack(grave->GetComponent<engine::NetworkIdentity>()->NetId());
    // The grave goes again, so the world compared afterwards holds the same objects as the one the
    // baseline was taken from.
    WorldObjectStreaming::Remove(server, *grave);
}

// Graves and loot bags, from the attacker's own character.
const std::vector<Attack> kContainers = {
    {"GraveAndBagCommandsOnWhatIsNoContainer",
     {"CmdGetInGraveInfo", "CmdRequestToTakeLootFromGrave", "CmdCallOpenLoot",
      "CmdRequestToTakeLoot", "CmdCallCloseLoot"},
     [](HostileServer& w) {
         // Opening and taking are both tried on each id, so the take commands arrive although no
         // open before them can have succeeded.
         for (std::uint32_t id : {0u, 1u, 999999u, Body(w, O), Player(w), 0xffffffffu}) {
             Repeat<GraveOpener>(w, Body(w), "CmdGetInGraveInfo", Args(id));
             Repeat<MainOpener>(w, Body(w), "CmdCallOpenLoot", Args(id));
             for (std::int32_t slot : {-1, 0, 33, 1 << 30})
                 Repeat<GraveOpener>(w, Body(w), "CmdRequestToTakeLootFromGrave", Args(id, slot));
         }
         // This command carries a slot and no container id: it acts on whatever the character has
         // open, which here is nothing.
         for (std::int32_t slot : {-1, 0, 1 << 30})
             Repeat<MainOpener>(w, Body(w), "CmdRequestToTakeLoot", Args(slot));
         Repeat<MainOpener>(w, Body(w), "CmdCallCloseLoot", {}, 5);
     }},
    {"GraveOpenFlood",
     {"CmdGetInGraveInfo", "CmdRequestToTakeLootFromGrave"},
     [](HostileServer& w) {
         WithEmptyGrave(w, [&](std::uint32_t grave) {
             // Answering them all would take 1000 * 34 = 34,000 messages. The limit of 340 stays
             // below ten full answers.
             Repeat<GraveOpener>(w, Body(w), "CmdGetInGraveInfo", Args(grave), 1000);
             // Each open answers 34 messages: the budget lets a few through, not a thousand.
             EXPECT_LT(SentWhile(w, A, 1), 34u * 10);
             // 0 and 33 are the ends of the grave, both empty, and 34 is the first index past it.
             for (std::int32_t slot : {-1, 0, 33, 34, 1 << 30})
                 Repeat<GraveOpener>(w, Body(w), "CmdRequestToTakeLootFromGrave", Args(grave, slot),
                                     20);
         });
     }},
    {"CommandsOnTheObserversOpeners",
     {"CmdGetInGraveInfo", "CmdCallOpenLoot", "CmdCallCloseLoot"},
     [](HostileServer& w) {
         // The grave is real and near, so what has to stop these calls is that the openers belong
         // to the observer's character.
         WithEmptyGrave(w, [&](std::uint32_t grave) {
             Repeat<GraveOpener>(w, Body(w, O), "CmdGetInGraveInfo", Args(grave), 5);
             Repeat<MainOpener>(w, Body(w, O), "CmdCallOpenLoot", Args(grave), 5);
             Repeat<MainOpener>(w, Body(w, O), "CmdCallCloseLoot", {}, 5);
         });
     }},
    {"BoxAndCabinetCommandsOnWhatIsNoContainer",
     {"CmdGetInStorageInfo", "CmdAddItemInCabinet", "CmdRequestToTakeLootFromCabinet",
      "CmdCallCloseStorage", "CmdGetInCabinetInfo", "CmdCallCloseCabinet",
      "CmdOpenPermissionsSettings", "CmdAddAuthorized", "CmdClearAllAuthorized"},
     [](HostileServer& w) {
         for (std::uint32_t id : {0u, 1u, 999999u, Body(w, O), Player(w), 0xffffffffu}) {
             Repeat<StorageOpener>(w, Body(w), "CmdGetInStorageInfo", Args(id));
             Repeat<CabinetOpener>(w, Body(w), "CmdGetInCabinetInfo", Args(id));
             for (std::int32_t slot : {-1, 0, 12, 1 << 30}) {
                 // StorageOpener and CabinetOpener share command names. The component type that
                 // goes into Key gives each its own call id, so both handlers are tried.
                 Repeat<StorageOpener>(w, Body(w), "CmdAddItemInCabinet", Args(id, slot));
                 Repeat<StorageOpener>(w, Body(w), "CmdRequestToTakeLootFromCabinet",
                                       Args(id, slot));
                 Repeat<CabinetOpener>(w, Body(w), "CmdAddItemInCabinet", Args(id, slot));
                 Repeat<CabinetOpener>(w, Body(w), "CmdRequestToTakeLootFromCabinet",
                                       Args(id, slot));
             }
             // The text would become an entry in the cabinet's list of authorized players, and so
             // could end up in the log or on other screens.
             Repeat<CabinetOpener>(w, Body(w), "CmdAddAuthorized", Args(id, kForged));
             Repeat<CabinetOpener>(w, Body(w), "CmdClearAllAuthorized", Args(id));
         }
         Repeat<StorageOpener>(w, Body(w), "CmdCallCloseStorage", {}, 5);
         Repeat<CabinetOpener>(w, Body(w), "CmdCallCloseCabinet", {}, 5);
         Repeat<CabinetOpener>(w, Body(w), "CmdOpenPermissionsSettings", {}, 50);
     }},
    {"BoxAndCabinetFloods",
     {"CmdGetInStorageInfo", "CmdAddItemInCabinet", "CmdRequestToTakeLootFromCabinet",
      "CmdGetInCabinetInfo", "CmdAddAuthorized", "CmdClearAllAuthorized"},
     [](HostileServer& w) {
         engine::World& server = w.Server();
         auto& net = engine::NetworkServer::Of(server);
         // Box and cabinet are put at the sender's feet, so reach is given and the commands get as
         // far as the checks behind it.
         const Vec3 feet = net.Find(Body(w))->GetGameObject().GetTransform().Position();
         engine::GameObject* box =
             net.Spawn("Deploy_WoodenBox", feet, engine::Identity(), {.hidden = true});
         engine::GameObject* cabinet =
             net.Spawn("Deploy_Cabinet", feet, engine::Identity(), {.hidden = true});
         auto* area = cabinet->GetComponent<BuildingAreaScript>();
         // Makes the observer the owner. The sender can then stand at the cabinet without having
         // any right to change who may use it.
         area->ownerAccountID =
             net.Find(Body(w, O))->GetGameObject().GetComponent<ClientInfo>()->PlayerId;
         w.Advance(0.1);
         const std::uint32_t boxId = box->GetComponent<engine::NetworkIdentity>()->NetId();
         const std::uint32_t cabinetId = cabinet->GetComponent<engine::NetworkIdentity>()->NetId();
         Repeat<StorageOpener>(w, Body(w), "CmdGetInStorageInfo", Args(boxId), 1000);
         Repeat<CabinetOpener>(w, Body(w), "CmdGetInCabinetInfo", Args(cabinetId), 1000);
         // Each open answers the contents (and the upkeep): a few a second, not a thousand.
         EXPECT_LT(SentWhile(w, A, 1), 150u);
         for (std::int32_t slot : {-1, 12, 34, 1 << 30}) {
             Repeat<StorageOpener>(w, Body(w), "CmdAddItemInCabinet", Args(boxId, slot), 50);
             Repeat<CabinetOpener>(w, Body(w), "CmdAddItemInCabinet", Args(cabinetId, slot), 50);
         }
         for (std::int32_t slot : {-1, 0, 11, 12, 1 << 30}) {
             Repeat<StorageOpener>(w, Body(w), "CmdRequestToTakeLootFromCabinet", Args(boxId, slot),
                                   50);
             Repeat<CabinetOpener>(w, Body(w), "CmdRequestToTakeLootFromCabinet",
                                   Args(cabinetId, slot), 50);
         }
         // Not the owner: the list stays as the owner left it.
         area->additionalAuthorized = {"kept"};
         // The two ways the list could change: an add would append the forged name, a clear would
         // empty it. The one seeded entry tells both apart from a list left alone.
         Repeat<CabinetOpener>(w, Body(w), "CmdAddAuthorized", Args(cabinetId, kForged), 100);
         Repeat<CabinetOpener>(w, Body(w), "CmdClearAllAuthorized", Args(cabinetId), 100);
         // The commands have to be handled before the list is read, or the check would pass
         // without having tested anything.
         w.Advance(0.5);
         EXPECT_EQ(area->additionalAuthorized, std::vector<std::string>{"kept"});
         // Removal comes last, because area points into the cabinet.
         WorldObjectStreaming::Remove(server, *box);
         WorldObjectStreaming::Remove(server, *cabinet);
     }},
    {"StationCommandsWithoutAStation",
     {"ChangeChosenItemSkin", "CmdCallOpenFurnace", "CmdOffUsingFurnace", "CmdCallPutResource",
      "CmdTryToTakeResource", "CmdTryToOnOffFurnace", "CmdCallOpenRTMenu", "CmdOffUsingRT",
      "CmdCallPutItemInRT", "CmdRequestToTakeLootFromRT", "CmdBeginResearchItem",
      "CmdCallOpenRecycler", "CmdOffUsingRecycler", "CmdTryToOnOffRecycler",
      "CmdRequestToTakeRecycled", "CmdCallPutResourceInRecycler"},
     [](HostileServer& w) {
         const float nan = std::nanf("");
         // The ids name no station, and the furnace request also carries a NaN eye position, so
         // two separate checks can refuse it.
         for (std::uint32_t id : {0u, 1u, Body(w, O), Player(w), 0xffffffffu}) {
             Repeat<MainOpener>(w, Body(w), "CmdCallOpenFurnace",
                                Args(Vec3(nan, 0, 0), Vec3(0, 0, 1), id), 20);
             Repeat<MainOpener>(w, Body(w), "CmdCallOpenRTMenu", Args(id), 20);
             Repeat<MainOpener>(w, Body(w), "CmdCallOpenRecycler", Args(id), 20);
         }
         // These commands give slots but no station id. They depend on a station opened earlier,
         // and here there is none.
         for (std::int32_t slot : {-1, 0, 5, 34, 1 << 30}) {
             Repeat<MainOpener>(w, Body(w), "ChangeChosenItemSkin", Args(kForged, slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdCallPutResource", Args(slot, slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdTryToTakeResource", Args(slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdCallPutItemInRT", Args(slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdRequestToTakeLootFromRT", Args(slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdRequestToTakeRecycled", Args(slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdCallPutResourceInRecycler", Args(slot), 20);
         }
         for (const char* call :
              {"CmdOffUsingFurnace", "CmdTryToOnOffFurnace", "CmdOffUsingRT",
               "CmdBeginResearchItem", "CmdOffUsingRecycler", "CmdTryToOnOffRecycler"})
             Repeat<MainOpener>(w, Body(w), call, {}, 100);
     }},
    {"StationCommandsOnOpenStations",
     {"CmdCallOpenFurnace", "CmdCallPutResource", "CmdTryToTakeResource", "CmdTryToOnOffFurnace",
      "CmdCallOpenRTMenu", "CmdCallPutItemInRT", "CmdRequestToTakeLootFromRT",
      "CmdBeginResearchItem", "CmdCallOpenRecycler", "CmdTryToOnOffRecycler",
      "CmdRequestToTakeRecycled", "CmdCallPutResourceInRecycler"},
     [](HostileServer& w) {
         engine::World& server = w.Server();
         engine::GameObject& body =
             engine::NetworkServer::Of(server).Find(Body(w))->GetGameObject();
         const Vec3 feet = body.GetTransform().Position();
         // Spawns relative to the feet. The three offsets of 2 units point in different
         // directions, so the stations are all near the body without standing in one another.
         auto spawn = [&](const char* key, const Vec3& offset) {
             return engine::NetworkServer::Of(server).Spawn(key, feet + offset, engine::Identity(),
                                                            {.hidden = true});
         };
         engine::GameObject* furnace = spawn("Deploy_Furnace", Vec3(0, 0, 2));
         engine::GameObject* table = spawn("Deploy_ResearchTable", Vec3(2, 0, 0));
         engine::GameObject* recycler = spawn("Station_Recycler", Vec3(-2, 0, 0));
         auto id = [](engine::GameObject* object) {
             return object->GetComponent<engine::NetworkIdentity>()->NetId();
         };
         // Opening a furnace sends an eye point and a view direction. From 1.78 above the feet to
         // a point 0.5 up the furnace, 2 units away, the difference is (0, -1.28, 2) and
         // normalizes to about (0, -0.54, 0.84), a ray that really meets the furnace.
         const Vec3 eye = feet + Vec3(0, 1.78f, 0);
         Repeat<MainOpener>(w, Body(w), "CmdCallOpenFurnace",
                            Args(eye, glm::normalize(feet + Vec3(0, 0.5f, 2) - eye), id(furnace)),
                            3);
         Repeat<MainOpener>(w, Body(w), "CmdCallOpenRTMenu", Args(id(table)), 3);
         Repeat<MainOpener>(w, Body(w), "CmdCallOpenRecycler", Args(id(recycler)), 3);
         // Eight slots, six commands and 20 copies make 960 requests. Unlike in the row above,
         // stations stand within reach, so the slot checks behind the test for an open station are
         // exercised too.
         for (std::int32_t slot : {-1, 0, 5, 6, 11, 12, 1 << 30, -(1 << 30)}) {
             Repeat<MainOpener>(w, Body(w), "CmdCallPutResource", Args(slot, slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdTryToTakeResource", Args(slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdCallPutItemInRT", Args(slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdRequestToTakeLootFromRT", Args(slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdRequestToTakeRecycled", Args(slot), 20);
             Repeat<MainOpener>(w, Body(w), "CmdCallPutResourceInRecycler", Args(slot), 20);
         }
         // Switch floods: the budget lets two a second through.
         for (const char* call :
              {"CmdTryToOnOffFurnace", "CmdTryToOnOffRecycler", "CmdBeginResearchItem"})
             Repeat<MainOpener>(w, Body(w), call, {}, 100);
         // The commands need to be handled while the stations still exist. Only then are the
         // stations removed, which restores the world for the comparison.
         w.Advance(0.5);
         for (engine::GameObject* station : {furnace, table, recycler})
             WorldObjectStreaming::Remove(server, *station);
     }},
};
INSTANTIATE_TEST_SUITE_P(Containers, GameServerAttacks, ::testing::ValuesIn(kContainers), RowName);
// The server's copy of a component on a phone's character.
template <class C>
C& OnServer(HostileServer& w, std::size_t i) {
    // Returns a reference into the live component, valid only as long as the character is. Neither
    // the lookup nor the component is checked, so the phone has to have a spawned character that
    // carries a C.
    return *engine::NetworkServer::Of(w.Server())
                .Find(Body(w, i))
                ->GetGameObject()
                .template GetComponent<C>();
}

// Teams and chat, on the attacker's character.
const std::vector<Attack> kSocial = {
    {"TeamCommandFlood",
     {"CmdCheckMyTeamInfo", "CmdCreateTeam", "CmdRemoveTeam", "CmdLeaveFromTeam"},
     [](HostileServer& w) {
         // Remembers the length of the log, so that only the lines added during the flood count
         // against the limit.
         const std::size_t lines = w.Server().GetLog().Entries().size();
         Repeat<TeamPanelScript>(w, Body(w), "CmdCheckMyTeamInfo", {}, 1000);
         // Create, leave and remove alternate over 300 rounds. Each round could therefore build
         // and dissolve a team, which a plain run of creates, stopped by the existing team, would
         // not try.
         for (int i = 0; i < 300; ++i)
             for (const char* call : {"CmdCreateTeam", "CmdLeaveFromTeam", "CmdRemoveTeam"})
                 Repeat<TeamPanelScript>(w, Body(w), call, {});
         // A few snapshots and team lines a second, not a thousand.
         EXPECT_LT(SentWhile(w, A, 2), 100u);
         EXPECT_LT(w.Server().GetLog().Entries().size() - lines, 100u);
         // The row does not fix which command got through last, so it accepts no team or one, but
         // never a pile of them.
         EXPECT_LE(GameMultiplayerManager::Instance(w.Server())->teamList.size(), 1u);
     }},
    {"TeamCommandsNamingWhatIsNotThere",
     {"CmdRemoveFromTeam", "CmdSendInvitation", "CmdAcceptInvitation"},
     [](HostileServer& w) {
         // A team of its own comes first. Without one, the later commands could be refused for
         // that alone, and the ids would not be tested.
         Repeat<TeamPanelScript>(w, Body(w), "CmdCreateTeam", {});
         w.Advance(0.5);
         // The second text has just 15 characters, so a length limit does not stop it and its line
         // break has to be dealt with. The last one is a plain text of 129 characters, where only
         // the length is odd.
         for (const std::string& id :
              {kForged, std::string("\n[error] forged"), std::string(), std::string(129, 'a')}) {
             Repeat<TeamPanelScript>(w, Body(w), "CmdRemoveFromTeam", Args(id));
             Repeat<TeamPanelScript>(w, Body(w), "CmdAcceptInvitation", Args(id));
         }
         for (std::uint32_t id : {0u, 1u, 999999u, Body(w), Player(w), Player(w, O)}) {
             Repeat<TeamPanelScript>(w, Body(w), "CmdSendInvitation", Args(id));
             // Invitations are limited to one a second. Sent together, all but the first would be
             // refused for their rate and never for their target.
             w.Advance(1.1);
         }
         EXPECT_TRUE(GameMultiplayerManager::Instance(w.Server())->pendingInvitations.empty());
     }},
    {"InvitationFlood",
     {"CmdSendInvitation"},
     [](HostileServer& w) {
         Repeat<TeamPanelScript>(w, Body(w), "CmdCreateTeam", {});
         w.Advance(0.5);
         // The observer stands beside the attacker; one invitation a second reaches it.
         Repeat<TeamPanelScript>(w, Body(w), "CmdSendInvitation", Args(Body(w, O)), 1000);
         EXPECT_LT(SentWhile(w, O, 2), 100u);
     }},
    {"ChatFloodAndForgery",
     {"CmdNewMessage"},
     [](HostileServer& w) {
         // The name is taken from the server's copy, because a line under any other name can be
         // refused for the name alone. With the right one, the forged text and the flood below are
         // judged on their own.
         const std::string own =
             OnServer<MobileCharacterController>(w, A).forServerCurrentModelClientNickname;
         // With an empty name the lines under the sender's own name would be the same as the
         // forged case, so the row stops here instead of passing for the wrong reason.
         ASSERT_FALSE(own.empty());
         // Another player's name, a forged one and none: the sender may not speak as any of them.
         for (const std::string& name : {std::string("observer"), kForged, std::string()})
             Repeat<ChatManager>(w, Body(w), "CmdNewMessage", Args(name, std::string("hi")));
         Repeat<ChatManager>(w, Body(w), "CmdNewMessage", Args(own, kForged));
         Repeat<ChatManager>(w, Body(w), "CmdNewMessage", Args(own, std::string("spam")), 1000);
         // One line relayed in 8 s, whatever was sent.
         EXPECT_LT(SentWhile(w, O, 2), 100u);
     }},
};
INSTANTIATE_TEST_SUITE_P(Social, GameServerAttacks, ::testing::ValuesIn(kSocial), RowName);

// The connection itself: what arrives before, around and instead of calls.
const std::vector<Attack> kConnection = {
    {"GarbageFlood",
     {},
     [](HostileServer& w) {
         // The fixed seed gives the same byte sequence on each run, so a failure can be repeated.
         std::mt19937 random(3);
         for (int i = 0; i < 300; ++i) {
             // Lengths run from 1 to 40, never 0.
             std::vector<std::uint8_t> bytes(1 + random() % 40);
             for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
             w.SendBytes(A, bytes, i % 2 ? engine::Channel::Reliable : engine::Channel::Unreliable);
         }
         w.Advance(0.5);
         // Bytes that are no messages cost the client its connection, unlike the well-formed but
         // refused commands of the other tables.
         EXPECT_FALSE(w.Connected(A));
     }},
    {"UnknownCallsAndObjects",
     {},
     [](HostileServer& w) {
         // The call id is given directly instead of through Key, and is combined with real and
         // unreal objects, so both lookups are tried.
         for (std::uint32_t id : {0u, 1u, 123456u, Body(w), Player(w)})
             w.Send(A, id, 0xdeadbeef, Args(std::int32_t{1}));
     }},
    {"HelloWithForgedLines",
     {},
     [](HostileServer& w) {
         // A separate raw connection, because the two phones of the fixture are already past their
         // handshake.
         engine::test::RawClient peer(w.Network());
         peer.Connect(7777);
         peer.Send(engine::test::raw::Hello(kForged, kForged, kForged));
         w.Advance(0.5);
         // The refused peer is dropped. That its three texts left no forged line is checked by the
         // common part of the test.
         EXPECT_TRUE(peer.Disconnected());
     }},
};
INSTANTIATE_TEST_SUITE_P(Connection, GameServerAttacks, ::testing::ValuesIn(kConnection), RowName);

// Placement and the hammer, on the attacker's own character (no wood, no placeable, no hammer
// in hand) and on the observer's.
const std::vector<Attack> kBuilding = {
    {"BlockRequestsThatAreNot",
     {"CmdRequestToPlaceBlock"},
     [](HostileServer& w) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         const float inf = std::numeric_limits<float>::infinity();
         const Vec3 at = w.Look().attackerBody;
         // Three names and four poses make 12 requests. Each also has a NaN angle, so even the
         // block at the sender's own position is malformed.
         for (const std::string& name : {std::string("Foundation"), std::string(""), kForged})
             for (const Vec3& pose : {at, Vec3(nan, 0, 0), Vec3(inf, 0, 0), at + Vec3(500, 0, 0)})
                 Repeat<BuildingSystem>(w, Body(w), "CmdRequestToPlaceBlock",
                                        Args(name, pose.x, pose.y, pose.z, nan));
         // Name, position and angle are all in order here, so these requests can only fail for
         // want of wood, and they have to do so 2000 times.
         Repeat<BuildingSystem>(w, Body(w), "CmdRequestToPlaceBlock",
                                Args(std::string("Wall"), at.x, at.y, at.z, 0.f), 2000);
     }},
    {"AreaQuestionsFarAndMany",
     {"CmdCheckBuildRules"},
     [](HostileServer& w) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         for (const Vec3& p : {Vec3(nan, 0, 0), Vec3(1e30f, 0, 0), Vec3(3000, 0, 3000)})
             Repeat<BuildingInspection>(w, Body(w), "CmdCheckBuildRules", Args(p.x, p.y, p.z));
         // A legal question about the sender's own surroundings. Only the rate can hold back the
         // answers, which the limit below counts.
         const Vec3 at = w.Look().attackerBody;
         Repeat<BuildingInspection>(w, Body(w), "CmdCheckBuildRules", Args(at.x, at.y, at.z), 5000);
         EXPECT_LT(SentWhile(w, A, 2), 100u);
     }},
    {"DeployablesWithoutTheItem",
     {"CmdPlacementObject"},
     [](HostileServer& w) {
         const Vec3 at = w.Look().attackerBody;
         // Three names, five supports and two rotations make 30 requests. Quat(5, 0, 0, 0) is
         // finite but has length 5, so a check for NaN and infinity alone would accept it and the
         // object could come out scaled.
         for (const std::string& name : {std::string("Cabinet"), std::string("WoodenBox"), kForged})
             for (std::uint32_t support : {0u, 1u, Body(w), Body(w, O), 999999u})
                 for (const Quat& turn : {engine::Identity(), Quat(5, 0, 0, 0)})
                     Repeat<PlacementController>(w, Body(w), "CmdPlacementObject",
                                                 Args(name, at, turn, support));
         Repeat<PlacementController>(w, Body(w), "CmdPlacementObject",
                                     Args(std::string("WoodenBox"), at, engine::Identity(), 0u),
                                     2000);
     }},
    {"HammerCommandsWithoutAHammer",
     {"CmdUpgradeBlockToStaticLevel", "CmdUpgradeBlock", "CmdTryDemolishObject",
      "CmdTryPickingUpObject"},
     [](HostileServer& w) {
         // The ids include live characters, so a demolish or a pick-up that skipped the test for a
         // building part would remove a player's body. Picking up is also a flood: 7 * 500 = 3500
         // requests.
         for (std::uint32_t id : {0u, 1u, 999999u, Body(w), Body(w, O), Player(w), 0xffffffffu}) {
             for (std::int32_t level : {-1, 0, 2, 3, 1 << 30})
                 Repeat<BuildingToolsScript>(w, Body(w), "CmdUpgradeBlockToStaticLevel",
                                             Args(id, level));
             Repeat<BuildingToolsScript>(w, Body(w), "CmdUpgradeBlock", Args(id));
             Repeat<BuildingToolsScript>(w, Body(w), "CmdTryDemolishObject", Args(id));
             Repeat<BuildingToolsScript>(w, Body(w), "CmdTryPickingUpObject", Args(id), 500);
         }
     }},
    {"BuildingCommandsOnTheObserversCharacter",
     {"CmdRequestToPlaceBlock", "CmdCheckBuildRules", "CmdPlacementObject",
      "CmdUpgradeBlockToStaticLevel", "CmdUpgradeBlock", "CmdTryDemolishObject",
      "CmdTryPickingUpObject"},
     [](HostileServer& w) {
         // Position and target are the observer's own, so distance gives no reason to refuse and
         // ownership has to.
         const std::uint32_t body = Body(w, O);
         const Vec3 at = w.Look().observerBody;
         Repeat<BuildingSystem>(w, body, "CmdRequestToPlaceBlock",
                                Args(std::string("Foundation"), at.x, at.y, at.z, 0.f));
         Repeat<BuildingInspection>(w, body, "CmdCheckBuildRules", Args(at.x, at.y, at.z));
         Repeat<PlacementController>(w, body, "CmdPlacementObject",
                                     Args(std::string("WoodenBox"), at, engine::Identity(), 0u));
         Repeat<BuildingToolsScript>(w, body, "CmdUpgradeBlockToStaticLevel",
                                     Args(body, std::int32_t{2}));
         Repeat<BuildingToolsScript>(w, body, "CmdUpgradeBlock", Args(body));
         Repeat<BuildingToolsScript>(w, body, "CmdTryDemolishObject", Args(body));
         Repeat<BuildingToolsScript>(w, body, "CmdTryPickingUpObject", Args(body));
     }},
};
INSTANTIATE_TEST_SUITE_P(Building, GameServerAttacks, ::testing::ValuesIn(kBuilding), RowName);

// The target panel, doors and code locks, from the attacker's own character.
const std::vector<Attack> kDoors = {
    {"TargetQueryFloods",
     {"CmdTakeBlockInfo", "CmdRequestToTakePlayerNickName"},
     [](HostileServer& w) {
         for (std::uint32_t id : {0u, 1u, 999999u, Player(w), Body(w, O), 0xffffffffu}) {
             Repeat<ShowTargetHealth>(w, Body(w), "CmdTakeBlockInfo", Args(id));
             Repeat<ShowTargetHealth>(w, Body(w), "CmdRequestToTakePlayerNickName", Args(id));
         }
         // A box beside the attacker, which the server answers for.
         engine::GameObject* box = engine::NetworkServer::Of(w.Server())
                                       .Spawn("Deploy_WoodenBox", w.Look().attackerBody,
                                              engine::Identity(), {.hidden = true});
         // Lets the queries above be answered and their budget recover, so that they do not count
         // in the idle measurement.
         w.Advance(1);
         // What the sender receives in a quiet second, taken with the box already in place, so the
         // later difference is due to the queries.
         const std::size_t idle = SentWhile(w, A, 1);
         // A hundred of each in one frame: answered ten times a second, the latest each time.
         Repeat<ShowTargetHealth>(w, Body(w), "CmdRequestToTakePlayerNickName", Args(Body(w)), 100);
         Repeat<ShowTargetHealth>(w, Body(w), "CmdTakeBlockInfo",
                                  Args(box->GetComponent<engine::NetworkIdentity>()->NetId()), 100);
         // Two kinds of query at ten answers a second make 20, and 4 more are allowed for timing.
         // Answering each request would have added 200.
         EXPECT_LE(SentWhile(w, A, 1), idle + 24);
         WorldObjectStreaming::Remove(w.Server(), *box);
     }},
    {"DoorAndBushCommandsOnWhatIsNoDoorOrBush",
     {"CmdTryGetherBush", "CmdSendOpenCloseDoorMethod", "CmdTryToOpenCodeLockPanel",
      "CmdTryToRemoveCodeLock"},
     [](HostileServer& w) {
         // Seven ids, four commands and three copies make 84 calls. The same list serves all four,
         // as none of the objects is a door or a bush.
         for (std::uint32_t id : {0u, 1u, 999999u, Player(w), Body(w), Body(w, O), 0xffffffffu})
             for (const char* call : {"CmdTryGetherBush", "CmdSendOpenCloseDoorMethod",
                                      "CmdTryToOpenCodeLockPanel", "CmdTryToRemoveCodeLock"})
                 Repeat<ShowTargetHealth>(w, Body(w), call, Args(id), 3);
     }},
    {"CodesOfEveryShape",
     {"CmdInstallCodeLock", "CmdTryToEnterCode"},
     [](HostileServer& w) {
         // This value has no positive counterpart in 32 bits, so negating it or taking its
         // absolute value overflows.
         const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
         // Each code departs in one way from four digits of 0 to 9: no list, an empty one, three
         // or five entries, a digit of 10, -1 or the lowest integer, and finally 60,000 entries,
         // which tries the cost of reading or storing it.
         const std::vector<IntArray> codes = {std::nullopt,
                                              IntArray(std::vector<std::int32_t>{}),
                                              std::vector<std::int32_t>{1, 2, 3},
                                              std::vector<std::int32_t>{1, 2, 3, 4, 5},
                                              std::vector<std::int32_t>{10, 0, 0, 0},
                                              std::vector<std::int32_t>{-1, 0, 0, 0},
                                              std::vector<std::int32_t>{lowest, 0, 0, 0},
                                              std::vector<std::int32_t>(60000, 1)};
         // Each code is used both to install a lock and to open one, because the two commands
         // receive it separately and each has to check its shape.
         for (const IntArray& code : codes) {
             Repeat<ShowTargetHealth>(w, Body(w), "CmdInstallCodeLock", Args(code), 2);
             for (std::uint32_t id : {0u, 999999u, Body(w, O)})
                 Repeat<ShowTargetHealth>(w, Body(w), "CmdTryToEnterCode", Args(id, code), 2);
         }
     }},
    {"DoorCommandsOnTheObserversCharacter",
     {"CmdTakeBlockInfo", "CmdRequestToTakePlayerNickName", "CmdTryGetherBush",
      "CmdSendOpenCloseDoorMethod", "CmdTryToOpenCodeLockPanel", "CmdInstallCodeLock",
      "CmdTryToEnterCode", "CmdTryToRemoveCodeLock"},
     [](HostileServer& w) {
         const std::uint32_t body = Body(w, O);
         for (const char* call :
              {"CmdTakeBlockInfo", "CmdRequestToTakePlayerNickName", "CmdTryGetherBush",
               "CmdSendOpenCloseDoorMethod", "CmdTryToOpenCodeLockPanel", "CmdTryToRemoveCodeLock"})
             Repeat<ShowTargetHealth>(w, body, call, Args(body));
         // A well-formed code, so that its shape cannot be what refuses the two calls.
         const IntArray code = std::vector<std::int32_t>{0, 0, 0, 0};
         Repeat<ShowTargetHealth>(w, body, "CmdInstallCodeLock", Args(code));
         Repeat<ShowTargetHealth>(w, body, "CmdTryToEnterCode", Args(body, code));
     }},
};
INSTANTIATE_TEST_SUITE_P(Doors, GameServerAttacks, ::testing::ValuesIn(kDoors), RowName);

// The view the rows compare reads the characters' real held items, not the stand-in for a body
// without a hot bar, so a row that changed a hand would show.
TEST(GameServerAttackTable, TheComparedViewSeesBothCharactersHands) {
    HostileServer w;
    w.Advance(0.5);
    const View view = w.Look();
    // If both hands read -2 before and after, the comparison of views would hold without having
    // looked at any item.
    EXPECT_NE(view.observerHand, -2);
    EXPECT_NE(view.attackerHand, -2);
}

// Handshakes held from one address leave the slots to everyone else.
TEST(GameServerAttackTable, HandshakesHeldFromOneAddressLeaveRoomForOthers) {
    HostileServer w;
    // Owns the peers until the end of the test, so that the connections are still held while the
    // late client joins.
    std::vector<std::unique_ptr<engine::test::RawClient>> held;
    // None of the 256 peers sends a hello after connecting, so each stays in the middle of its
    // handshake. The second constructor argument gives them all the same address.
    for (int i = 0; i < 256; ++i) {
        held.push_back(std::make_unique<engine::test::RawClient>(w.Network(), "10.9.9.9"));
        held.back()->Connect(7777);
    }
    w.Advance(0.5);
    const std::size_t late = w.Join("late");
    EXPECT_TRUE(w.Connected(late));
    // The fixture's two phones and the late one. The held peers do not count, as they never
    // finished their handshake.
    EXPECT_EQ(engine::NetworkServer::Of(w.Server()).Connections().size(), 3u);
    EXPECT_TRUE(w.Responsive());
}

// The craft queue and the research list, from the attacker's own character.
const std::vector<Attack> kCraft = {
    {"CraftRequestsTheMenuWouldNotSend",
     {"CmdRequestToAddCraftItem"},
     [](HostileServer& w) {
         const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
         // Numbers that stand for no recipe, each with an ordinary amount of 1, so the recipe is
         // the only thing wrong.
         for (std::int32_t recipe : {-1, 40, 1 << 30, lowest})
             Repeat<InventorySync>(w, Body(w), "CmdRequestToAddCraftItem",
                                   Args(recipe, std::int32_t{1}));
         // Amounts the menu never sends, an unresearched recipe and one that needs a workbench.
         for (std::int32_t amount : {0, -3, 1001, lowest, std::numeric_limits<std::int32_t>::max()})
             Repeat<InventorySync>(w, Body(w), "CmdRequestToAddCraftItem",
                                   Args(std::int32_t{0}, amount));
         // The amount is ordinary again, so these two can only fail for the missing research and
         // the missing workbench.
         for (std::int32_t recipe : {8, 2})
             Repeat<InventorySync>(w, Body(w), "CmdRequestToAddCraftItem",
                                   Args(recipe, std::int32_t{1}));
     }},
    {"CraftCancelsOfNothing",
     {"CmdRequestToRemoveCraftItem"},
     [](HostileServer& w) {
         // Nothing has been queued, so even 0 and 4 name no entry and have to be refused like the
         // indices out of range.
         for (std::int32_t position : {-1, 0, 4, 5, 1 << 30})
             Repeat<InventorySync>(w, Body(w), "CmdRequestToRemoveCraftItem", Args(position), 2);
     }},
    {"CraftSyncFlood",
     {"CmdSyncMyCraft"},
     [](HostileServer& w) {
         // Ten rounds of five answers a second come to 150 in three seconds. The limit of 400
         // leaves the rest to regular traffic.
         Repeat<InventorySync>(w, Body(w), "CmdSyncMyCraft", {}, 2000);
         // Five answers at most ten times a second, not ten thousand.
         EXPECT_LT(SentWhile(w, A, 3), 400u);
     }},
    {"ResearchListFlood",
     {"CmdRequestIDList"},
     [](HostileServer& w) {
         Repeat<CraftManager>(w, Body(w), "CmdRequestIDList", {}, 1000);
         // One answer a second, not a thousand.
         EXPECT_LT(SentWhile(w, A, 2), 100u);
     }},
    {"CraftCommandsOnTheObserversCharacter",
     {"CmdSyncMyCraft", "CmdRequestToAddCraftItem", "CmdRequestToRemoveCraftItem",
      "CmdRequestIDList"},
     [](HostileServer& w) {
         // Recipe 0 with an amount of 1 and position 0 are ordinary values, so only the ownership
         // of the character stands in the way.
         const std::uint32_t body = Body(w, O);
         Repeat<InventorySync>(w, body, "CmdSyncMyCraft", {}, 3);
         Repeat<InventorySync>(w, body, "CmdRequestToAddCraftItem",
                               Args(std::int32_t{0}, std::int32_t{1}));
         Repeat<InventorySync>(w, body, "CmdRequestToRemoveCraftItem", Args(std::int32_t{0}));
         Repeat<CraftManager>(w, body, "CmdRequestIDList", {});
     }},
};
INSTANTIATE_TEST_SUITE_P(Craft, GameServerAttacks, ::testing::ValuesIn(kCraft), RowName);

// Every command a client can send has a row above.
TEST(GameServerAttackTable, EveryClientCommandHasARow) {
    // Keyed by name alone: where two components share a command name, as with
    // CmdRequestCheckEnemyInfo, a row for either one satisfies the test.
    std::set<std::string> covered;
    // A table left out of this list still runs, but its commands count as having no row.
    for (const auto* table :
         {&kJoin, &kCharacter, &kGathering, &kHeldItem, &kInventory, &kContainers, &kSocial,
          &kConnection, &kBuilding, &kCraft, &kDoors, &kArmour})
        for (const Attack& row : *table) covered.insert(row.commands.begin(), row.commands.end());
    HostileServer w;
    std::set<std::string> commands;
    // Looks at the two objects a client owns in these tests, and at the calls their components
    // register on the server. Commands found only on other kinds of object are not collected.
    for (std::uint32_t id : {Player(w), Body(w)})
        for (auto* behaviour : engine::NetworkServer::Of(w.Server())
                                   .Find(id)
                                   ->GetGameObject()
                                   .GetComponents<engine::NetworkBehaviour>())
            for (const engine::RemoteCall& call : behaviour->Calls())
                if (call.kind == engine::CallKind::Command) commands.insert(call.name);
    for (const std::string& command : commands)
        EXPECT_TRUE(covered.contains(command)) << command << " has no row";
    // Guards against a search that finds nothing, in which case the loop above would pass without
    // a single check.
    EXPECT_GE(commands.size(), 15u);
}

}  // namespace
}  // namespace game::test
