/*
 * Runs a server with one or two clients and checks what each client is told about world objects.
 * The server keeps a set of streamed objects per player: entering the volume sends a spawn message
 * from which the client builds a copy under the same network id, and leaving it sends a despawn.
 * Later changes go out as relays to the players that stream the object. The last tests call the
 * client's receiving methods directly, to cover messages that overtake loading and spawns that
 * must be rejected.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/connection/StreamedCopies.hpp"
#include "game/connection/WorldObjectRemoval.hpp"
#include "game/connection/Yaw.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/core/PlayerRegistry.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/world/nodes/ResourceBush.hpp"
#include "tests/streaming/StreamingWorld.hpp"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vec3;

bool SameRotation(const engine::Quat& a, const engine::Quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. For unit
    // quaternions the dot product is the cosine of half the angle between them, so 0.9999 allows a
    // difference of about 1.6 degrees.
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

TEST(Streaming, ObjectsAreSentOnceAsAPlayerWalksUpAndDespawnedAsItWalksAway) {
    JoinCluster join(1, StreamingCatalogue());
    const Vec3 start = CharacterPosition(join, 0);
    // Far enough that nothing is streamed from the start; the empty set and zero copies checked
    // before the walk depend on it.
    const Vec3 site = start + Vec3(400, 0, 0);
    GameObject* block = SpawnWorldObject(join, "Block_Wall", site, 90);
    GameObject* grave = SpawnWorldObject(join, "Grave", site + Vec3(3, 0, 0), 45);
    // Something in it, or it goes at its first 2 s test.
    grave->GetComponent<GraveLootScript>()->itemsList.push_back(
        {.slotIndex = 0, .itemId = 0, .amount = 1});
    GameObject* furnace = SpawnWorldObject(join, "Deploy_Furnace", site + Vec3(6, 0, 0));
    // States like this one are set before the player comes near, so they have to travel with the
    // spawn message and not with a later relay.
    furnace->GetComponent<InFurnaceScript>()->isOn = true;
    GameObject* bag = SpawnWorldObject(join, "LootBag", site + Vec3(9, 0, 0));
    GameObject* recycler = engine::NetworkServer::Of(join.Server())
                               .Spawn("Test_Recycler", site + Vec3(0, 0, 6), engine::Identity());
    GameObject* ladder = SpawnWorldObject(join, "Deploy_WoodenLadder", site + Vec3(3, 0, 6));
    // Tilted as well as turned, so a copy that was sent only its yaw would fail the full rotation
    // check below.
    ladder->GetTransform().SetRotation(engine::EulerDegrees(20, 30, 0));
    GameObject* door = SpawnWorldObject(join, "Deploy_WoodenDoor", site + Vec3(6, 0, 6), 180);
    door->GetComponent<DoorInfo>()->haveCodeLock = true;
    door->GetComponent<DoorInfo>()->open = true;
    // Two colliders enter the volume for one object, which must still give one entry in the set
    // and one message.
    GameObject* box = SpawnWorldObject(join, "Test_TwoColliders", site + Vec3(9, 0, 6));
    GameObject* item = SpawnWorldObject(join, "Item_Wood", site + Vec3(0, 0, -6));
    item->GetComponent<Item>()->amount = 7;
    item->GetComponent<Item>()->activeSkinName = "Birch";
    GameObject* bush = SpawnWorldObject(join, "Bush_Nettle", site + Vec3(3, 0, -6));
    bush->GetComponent<ResourceBush>()->gethered = true;
    GameObject* lootBox = SpawnWorldObject(join, "LootBox_SupplyChest", site + Vec3(6, 0, -6), -60);
    join.Cluster().Advance(0.3);
    EXPECT_TRUE(join.ServerManager(0)->triggeredObjects.empty());
    EXPECT_EQ(StreamedCopies::Of(join.Client(0)).Count(), 0u);

    Walk(join, 0, site + Vec3(0, 0, -20));
    GameObject* const all[] = {block, grave, furnace, bag,  recycler, ladder,
                               door,  box,   item,    bush, lootBox};
    // The set counts objects and not colliders: eleven entries, the recycler included.
    EXPECT_EQ(join.ServerManager(0)->triggeredObjects.size(), std::size(all));
    for (GameObject* object : all) {
        EXPECT_TRUE(join.ServerManager(0)->Streams(*object)) << object->Name();
        // The recycler is in the player's set but gets no copy of this kind, so the checks on
        // copies do not apply to it.
        if (object == recycler) continue;
        GameObject* copy = Copy(join, 0, NetIdOf(*object));
        ASSERT_NE(copy, nullptr) << object->Name();
        EXPECT_EQ(copy->GetComponent<MyNetworkIdentity>()->netId, NetIdOf(*object));
        EXPECT_EQ(copy->GetTransform().Position(), object->GetTransform().Position());
    }
    // The recycler is the networking layer's, streamed without a message.
    EXPECT_EQ(Copy(join, 0, NetIdOf(*recycler)), nullptr);
    EXPECT_NE(join.Cluster().ClientNet(0).Find(NetIdOf(*recycler)), nullptr);
    // Poses and flags.
    EXPECT_NEAR(YawDegrees(Copy(join, 0, NetIdOf(*block))->GetTransform().Rotation()), 90, 0.01);
    EXPECT_NEAR(YawDegrees(Copy(join, 0, NetIdOf(*grave))->GetTransform().Rotation()), 45, 0.01);
    // A negative angle shows that the yaw keeps its sign on the way.
    EXPECT_NEAR(YawDegrees(Copy(join, 0, NetIdOf(*lootBox))->GetTransform().Rotation()), -60, 0.01);
    EXPECT_TRUE(SameRotation(Copy(join, 0, NetIdOf(*ladder))->GetTransform().Rotation(),
                             ladder->GetTransform().Rotation()));
    EXPECT_TRUE(Copy(join, 0, NetIdOf(*furnace))->FindChild("Fire")->ActiveSelf());
    GameObject* doorCopy = Copy(join, 0, NetIdOf(*door));
    EXPECT_TRUE(doorCopy->GetComponent<DoorInfo>()->open);
    EXPECT_TRUE(doorCopy->GetComponent<ObjectInfo>()->codeLockModel->ActiveSelf());
    EXPECT_EQ(Copy(join, 0, NetIdOf(*item))->GetComponent<Item>()->amount, 7);
    EXPECT_EQ(Copy(join, 0, NetIdOf(*item))->GetComponent<Item>()->activeSkinName, "Birch");
    EXPECT_FALSE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());  // gathered: built hidden
    // The object with two colliders was sent once.
    EXPECT_EQ(join.Client(0).GetLog().Count("sent twice"), 0u);
    // Ten components for eleven objects, so no second copy exists outside the bookkeeping either.
    EXPECT_EQ(join.Client(0).FindObjectsOfType<MyNetworkIdentity>(true).size(), std::size(all) - 1);

    Walk(join, 0, start);
    EXPECT_TRUE(join.ServerManager(0)->triggeredObjects.empty());
    EXPECT_EQ(StreamedCopies::Of(join.Client(0)).Count(), 0u);
    // Looks in the world itself, as copies that were merely forgotten by the bookkeeping would
    // still be there.
    EXPECT_TRUE(join.Client(0).FindObjectsOfType<MyNetworkIdentity>(true).empty());

    // Coming back sends everything again.
    Walk(join, 0, site + Vec3(0, 0, -20));
    EXPECT_EQ(StreamedCopies::Of(join.Client(0)).Count(), std::size(all) - 1);
}

TEST(Streaming, RelaysReachOnlyThePlayersThatStreamTheObject) {
    JoinCluster join(2, StreamingCatalogue());
    const Vec3 near = CharacterPosition(join, 0) + Vec3(30, 0, 0);
    // The second player must be out of range of the row of objects, or the checks at the end that
    // it received nothing would fail. It walks off only if it spawned within 500.
    if (glm::length(CharacterPosition(join, 1) - near) < 500)
        Walk(join, 1, CharacterPosition(join, 1) + Vec3(0, 0, 600), 55);
    GameObject* door = SpawnWorldObject(join, "Deploy_MetalDoor", near);
    GameObject* item = SpawnWorldObject(join, "Item_Stones", near + Vec3(2, 0, 0));
    GameObject* bush = SpawnWorldObject(join, "Bush_Nettle", near + Vec3(4, 0, 0));
    GameObject* furnace = SpawnWorldObject(join, "Deploy_Furnace", near + Vec3(6, 0, 0));
    GameObject* wall = SpawnWorldObject(join, "Block_Wall", near + Vec3(8, 0, 0), 30);
    GameObject* lootBox = SpawnWorldObject(join, "LootBox_BlueOilDrum", near + Vec3(10, 0, 0));
    GameObject* block = SpawnWorldObject(join, "Block_Foundation", near + Vec3(12, 0, 0));
    join.Cluster().Advance(0.5);
    // The relays below need existing copies, so the test stops here if the first player has none.
    ASSERT_NE(Copy(join, 0, NetIdOf(*door)), nullptr);

    // Calls the relay on each registered player, the far one too. The callers do no filtering, so
    // the relay itself has to drop objects that its player does not stream.
    const auto everyPlayer = [&](auto relay) {
        for (PlayerManager* player : PlayerRegistry::GetPlayers(join.Server())) relay(*player);
        join.Cluster().Advance(0.3);
    };
    everyPlayer([&](PlayerManager& p) { p.CustomSyncDoorState(*door, true); });
    everyPlayer([&](PlayerManager& p) { p.SendOnOffCodeLock(*door, true); });
    everyPlayer([&](PlayerManager& p) { p.CustomSyncTargetItemAmount(*item, 3); });
    everyPlayer([&](PlayerManager& p) { p.ResourceOnCD(*bush); });
    everyPlayer(
        [&](PlayerManager& p) { p.CustomUpdateFurnaceState(*furnace, NetIdOf(*furnace), true); });
    // The server's wall object stays the same; the client is told to build its copy anew from
    // another template.
    everyPlayer([&](PlayerManager& p) { p.ReLoadBlock(*wall, "Block_Wall_Metal"); });

    EXPECT_TRUE(Copy(join, 0, NetIdOf(*door))->GetComponent<DoorInfo>()->open);
    EXPECT_TRUE(
        Copy(join, 0, NetIdOf(*door))->GetComponent<ObjectInfo>()->codeLockModel->ActiveSelf());
    EXPECT_EQ(Copy(join, 0, NetIdOf(*item))->GetComponent<Item>()->amount, 3);
    EXPECT_FALSE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());
    EXPECT_TRUE(Copy(join, 0, NetIdOf(*furnace))->FindChild("Fire")->ActiveSelf());
    // The upgraded wall: rebuilt from the new template, same id and pose, the old copy gone.
    GameObject* rebuilt = Copy(join, 0, NetIdOf(*wall));
    ASSERT_NE(rebuilt, nullptr);
    // Level 3 shows that the copy was built from the metal template and not just left in place.
    EXPECT_EQ(rebuilt->GetComponent<BlockInfo>()->buildingLevel, 3);
    EXPECT_EQ(rebuilt->GetTransform().Position(), wall->GetTransform().Position());
    EXPECT_NEAR(YawDegrees(rebuilt->GetTransform().Rotation()), 30, 0.01);
    // Two blocks are left, so the wall's old copy did not stay behind beside the new one.
    EXPECT_EQ(join.Client(0).FindObjectsOfType<BlockInfo>().size(), 2u);  // the wall, the floor

    everyPlayer([&](PlayerManager& p) { p.ResourceOffCD(*bush); });
    EXPECT_TRUE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());
    everyPlayer([&](PlayerManager& p) { p.CallStartBreakingLootBox(*lootBox, NetIdOf(*lootBox)); });
    EXPECT_EQ(Copy(join, 0, NetIdOf(*lootBox)), nullptr);  // replaced by its broken form
    // Breaking takes away the client's copy but leaves the box in the player's set, unlike the
    // destroyed block below, which drops out of it.
    EXPECT_TRUE(join.ServerManager(0)->Streams(*lootBox));
    everyPlayer([&](PlayerManager& p) { p.CallStartDestroyingBlock(*block, NetIdOf(*block)); });
    EXPECT_EQ(Copy(join, 0, NetIdOf(*block)), nullptr);
    EXPECT_FALSE(join.ServerManager(0)->Streams(*block));

    // The far player got none of it.
    EXPECT_EQ(StreamedCopies::Of(join.Client(1)).Count(), 0u);
    EXPECT_TRUE(join.Client(1).FindObjectsOfType<MyNetworkIdentity>(true).empty());
    EXPECT_TRUE(join.ServerManager(1)->triggeredObjects.empty());
}

TEST(Streaming, ObjectsMadeOrRemovedInsideAVolumeReachItsClient) {
    JoinCluster join(1, StreamingCatalogue());
    const Vec3 here = CharacterPosition(join, 0);
    GameObject* removed = SpawnWorldObject(join, "Deploy_WoodenBox", here + Vec3(5, 0, 0));
    GameObject* destroyed = SpawnWorldObject(join, "Deploy_Cabinet", here + Vec3(-5, 0, 0));
    GameObject* wall = SpawnWorldObject(join, "Block_Wall", here + Vec3(0, 0, 5));
    // Both ids are read before the removal, because the objects cannot be asked afterwards.
    const std::uint32_t removedId = NetIdOf(*removed);
    const std::uint32_t destroyedId = NetIdOf(*destroyed);
    join.Cluster().Advance(0.3);
    ASSERT_NE(Copy(join, 0, removedId), nullptr);
    ASSERT_NE(Copy(join, 0, destroyedId), nullptr);

    // The way deployables go: out of every streamed set first, then off the network.
    RemoveWorldObject(*removed);
    // Destroyed without that: it still leaves the set, and its copy goes.
    engine::NetworkServer::Of(join.Server()).Destroy(*destroyed);
    join.Cluster().Advance(0.3);
    EXPECT_EQ(Copy(join, 0, removedId), nullptr);
    EXPECT_EQ(Copy(join, 0, destroyedId), nullptr);
    // The wall is the one object left, so both ways of removal cleaned the set and neither took a
    // neighbour along.
    EXPECT_EQ(join.ServerManager(0)->triggeredObjects.size(), 1u);
    EXPECT_TRUE(join.ServerManager(0)->Streams(*wall));
    // A removal that tried to take an object out of a set twice would leave this message in the
    // log.
    EXPECT_EQ(join.Server().GetLog().Count("not streamed"), 0u);

    // Network ids are never reused.
    GameObject* next = SpawnWorldObject(join, "Deploy_WoodenBox", here + Vec3(5, 0, 0));
    // A reused id could make a late message for the old object hit the new one, so the next id
    // must be higher than those already given out.
    EXPECT_GT(NetIdOf(*next), destroyedId);
    join.Cluster().Advance(0.3);
    EXPECT_NE(Copy(join, 0, NetIdOf(*next)), nullptr);
}

// A streamed furnace's fire sounds while it burns, from its spawn on; a block rebuilt at level 2
// or 3 plays the stone or the metal upgrade clip where it stands, at other levels none.
TEST(Streaming, FurnacesSoundWhileTheyBurnAndUpgradedBlocksPlayTheirClip) {
    JoinCluster join(1, StreamingCatalogue(ComponentSet::Client));
    engine::AudioSystem& audio = engine::Presentation::Of(join.Client(0)).GetAudio();
    // The clip table is read from the source tree, whose path the build passes in as a macro.
    audio.LoadClips(std::string(FH_SOURCE_DIR) + "/data/present/sounds.json");
    const Vec3 here = CharacterPosition(join, 0);
    GameObject* furnace = SpawnWorldObject(join, "Deploy_Furnace", here + Vec3(5, 0, 0));
    // Burning before the first send, so the loop has to start from the spawn message alone.
    furnace->GetComponent<InFurnaceScript>()->isOn = true;
    GameObject* metal = SpawnWorldObject(join, "Block_Wall", here + Vec3(0, 0, 5));
    GameObject* stone = SpawnWorldObject(join, "Block_Wall", here + Vec3(0, 0, 9));
    // Despite the variable's name this starts as a metal wall; it is rebuilt as the plain one
    // below, the case that must stay silent.
    GameObject* wood = SpawnWorldObject(join, "Block_Wall_Metal", here + Vec3(0, 0, 13));
    join.Cluster().Advance(0.5);
    // Counts the running loops of the fire clip, so a second loop started for the same furnace
    // would show as 2.
    const auto burning = [&] {
        std::size_t loops = 0;
        for (const auto& [id, loop] : audio.Recorder()->Loops())
            if (loop.clip == "FurnaceFire") ++loops;
        return loops;
    };
    EXPECT_EQ(burning(), 1u);

    PlayerManager& player = *join.ServerManager(0);
    // The first pass ends the fire that began with the spawn, the second starts one by relay, and
    // the third ends that one too.
    for (bool isOn : {false, true, false}) {
        player.CustomUpdateFurnaceState(*furnace, NetIdOf(*furnace), isOn);
        join.Cluster().Advance(0.3);
        EXPECT_EQ(burning(), isOn ? 1u : 0u) << isOn;
    }

    // Forgets earlier sounds, so the list below holds what the three rebuilds played.
    audio.Recorder()->ClearPlayed();
    player.ReLoadBlock(*metal, "Block_Wall_Metal");
    player.ReLoadBlock(*stone, "Block_Wall_Stone");
    player.ReLoadBlock(*wood, "Block_Wall");
    join.Cluster().Advance(0.5);
    const auto& played = audio.Recorder()->PlayedSounds();
    // Three rebuilds and two sounds: the plain wall adds none. The assertion also catches a clip
    // played twice.
    ASSERT_EQ(played.size(), 2u);
    for (const auto& [clip, block] :
         {std::pair{"MetalUpgrade", metal}, std::pair{"StoneUpgrade", stone}}) {
        // Searched by clip name, since the rebuilds may finish loading in a different order from
        // the calls.
        const auto found = std::find_if(played.begin(), played.end(),
                                        [&](const auto& sound) { return sound.clip == clip; });
        ASSERT_NE(found, played.end()) << clip;
        EXPECT_EQ(found->position, block->GetTransform().Position()) << clip;
        EXPECT_FLOAT_EQ(found->volume, 1) << clip;
    }
}

// The leaving player's volume goes with its player object after the connection closed: the
// objects leave its set without a message to the gone client.
TEST(Streaming, ALeavingPlayerSendsNothingToItsClosedConnection) {
    JoinCluster join(1, StreamingCatalogue());
    const Vec3 here = CharacterPosition(join, 0);
    for (int i = 0; i < 3; ++i)
        SpawnWorldObject(join, "Deploy_WoodenBox", here + Vec3(5.0f * (i + 1), 0, 0));
    join.Cluster().Advance(0.3);
    // The player must really be streaming something, or leaving would have nothing to send and the
    // test would prove nothing.
    ASSERT_EQ(join.ServerManager(0)->triggeredObjects.size(), 3u);
    // Cleared just before leaving, so a match below comes from the departure and not from the
    // setup.
    join.Server().GetLog().Clear();
    join.Leave(0);
    join.Cluster().Advance(0.5);
    EXPECT_EQ(join.Server().GetLog().Count("not connected"), 0u);
}

// Calls that arrive together in one frame, before the copy's template has loaded.
TEST(Streaming, ADespawnDuringTheLoadCancelsItAndRelaysWaitForTheCopy) {
    JoinCluster join(1, StreamingCatalogue());
    PlayerManager& own = *join.ClientManager(0);
    const Vec3 at = CharacterPosition(join, 0) + Vec3(50, 0, 0);
    // Spawned closed and without a code lock, so an open door and a visible lock at the end can
    // come only from the two calls that follow.
    own.TargetSpawnNewDoor("Deploy_WoodenDoor", at.x, at.y, at.z, 0, 900, false, false);
    own.TargetSyncDoorState(900, true);
    own.TargetOnOffCodeLock(900, true);
    // The despawn on the next line comes while this wall is still loading; if it were ignored for
    // want of a copy, the finished load would leave a wall that nobody removes.
    own.TargetSpawnNewBlock("Block_Wall", at.x, at.y, at.z + 5, 0, 901);
    own.TargetDespawnSomething(901);
    own.TargetSpawnNewItem("Item_Wood", at.x, at.y, at.z + 9, 4, "", 902);
    own.TargetReLoadBlock(902, "Block_Wall_Metal");  // not a block: nothing
    // The item was spawned with amount 4, so the 2 checked below shows that the change was kept
    // until the copy existed and then applied over the spawn's value.
    own.TargetChangeItemAmount(902, 2);
    // Confirms that the calls above really ran before the template was there; with an instant load
    // the test would not cover waiting at all.
    EXPECT_TRUE(StreamedCopies::Of(join.Client(0)).IsLoading(900));
    join.Cluster().Advance(0.2);

    GameObject* door = Copy(join, 0, 900);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->GetComponent<DoorInfo>()->open);
    EXPECT_TRUE(door->GetComponent<ObjectInfo>()->codeLockModel->ActiveSelf());
    EXPECT_EQ(Copy(join, 0, 901), nullptr);
    // Searches the world as well as the id lookup, since a wall built after the cancel might not
    // be registered under its id.
    EXPECT_TRUE(join.Client(0).FindObjectsOfType<BlockInfo>(true).empty());  // no ghost wall
    EXPECT_EQ(Copy(join, 0, 902)->GetComponent<Item>()->amount, 2);
    EXPECT_EQ(Copy(join, 0, 902)->GetComponent<BlockInfo>(), nullptr);
}

TEST(Streaming, BadSpawnsBuildNothing) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    JoinCluster join(1, StreamingCatalogue());
    PlayerManager& own = *join.ClientManager(0);
    own.TargetSpawnNewObject("NoSuchAsset", 0, 0, 0, 0, 910);
    // A change for an id whose template fails to load has to be dropped without harm, as no copy
    // will ever take it.
    own.TargetChangeItemAmount(910, 5);
    // Not-a-number is tried as a coordinate here and as the yaw on the next line, because each
    // would spoil the copy's transform in its own way.
    own.TargetSpawnNewObject("Deploy_WoodenBox", kNaN, 0, 0, 0, 911);
    own.TargetSpawnNewObject("Deploy_WoodenBox", 0, 0, 0, kNaN, 912);
    own.TargetSpawnNewObject("Deploy_WoodenBox", 0, 0, 0, 0, 1);  // the "no object" id
    own.TargetSpawnNewObject("Deploy_WoodenBox", 0, 0, 0, 0, 913);
    own.TargetSpawnNewObject("Deploy_WoodenBox", 0, 0, 0, 0, 913);  // sent twice
    join.Cluster().Advance(0.2);
    EXPECT_TRUE(join.Client(0).GetLog().Contains("asset 'NoSuchAsset' failed to load"));
    // Of the six spawn calls, one leaves a copy: the first with id 913.
    EXPECT_EQ(StreamedCopies::Of(join.Client(0)).Count(), 1u);
    EXPECT_NE(Copy(join, 0, 913), nullptr);
    // The repeated spawn must not build a second object either, which the count by id alone would
    // not reveal.
    EXPECT_EQ(join.Client(0).FindObjectsOfType<ObjectInfo>().size(), 1u);
}

}  // namespace
}  // namespace game::test
