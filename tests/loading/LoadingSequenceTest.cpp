/*
 * Runs the client's loading sequence in a cluster of one server world and one phone, from the
 * character's network id to the closing of the panel. Join loads the scenes, opens the panel,
 * connects and puts recording hooks in place of three steps. A test then spawns a character on the
 * server, hands its id to the sequence and advances the cluster until the panel closes. The
 * outcome is read from the "Loading: " log lines, the order of the recorded parts and the objects
 * the sequence has set up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/SceneLoader.hpp"
#include "engine/net/NetComponents.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/connection/ClientLoadingSequence.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/ui/EnemyNameTag.hpp"
#include "game/ui/FullMapMarker.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/ui/TeamPanelScript.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "game/world/tiles/FarhollowTile.hpp"
#include "tests/cluster/Probe.hpp"
#include "tests/cluster/TestCluster.hpp"
#include "tests/loading/FakeTileSource.hpp"
#include "tests/loading/LoadingData.hpp"

namespace game {
namespace {

using engine::test::ClusterOptions;
using engine::test::TestCluster;

// The committed templates and scenes, the cluster's player object and a character whose last
// child is its interface and the one before it its camera.
std::shared_ptr<const engine::AssetCatalogue> SequenceCatalogue() {
    // Probe joins the client's types because the TestPlayer template names it. It must be
    // registered before the types are moved into Load.
    engine::ComponentTypes types = test::LoadingTypes();
    types.Register<engine::test::Probe>("Probe");
    // Reads the data again instead of using DataCatalogue, which is loaded without Probe, and
    // copies the result so that templates can be added to it.
    auto catalogue = std::make_shared<engine::AssetCatalogue>(
        *engine::AssetCatalogue::Load(test::DataDir(), std::move(types)));
    // The camera, the interface and ItemPickupManager are authored switched off, so finding them
    // on after a join shows that the sequence switched them on.
    catalogue->AddTemplates(nlohmann::json::parse(R"({"templates": [
        {"key": "TestPlayer", "components": [{"type": "NetworkIdentity"}, {"type": "Probe"}]},
        {"key": "LoadingCharacter",
         "components": [{"type": "NetworkIdentity"}, {"type": "ClientInfo"},
                        {"type": "FullMapMarker"}, {"type": "TeamPanelScript"},
                        {"type": "CharacterController"}, {"type": "ScriptsSettings"},
                        {"type": "ItemPickupManager", "enabled": false}],
         "children": [{"name": "PlayerCamera", "active": false, "components": [{"type": "Camera"}]},
                      {"name": "PlayerHUD", "active": false, "components": [{"type": "Canvas"}]}]}
    ]})"),
                            "sequence templates");
    return catalogue;
}

// A server in "Map1" and one phone that went through the menu and loaded "Map1" behind the
// loading panel before connecting, on a row of 12 fake tiles. Stands in for the join:
// the server spawns the character owned by the phone and the phone's player object is told
// its network id.
struct Join {
    // The phone is not connected at construction, because the constructor below has to load its
    // scenes first.
    TestCluster cluster{[] {
        ClusterOptions options;
        options.clients = 1;
        options.connectClients = false;
        options.catalogue = SequenceCatalogue();
        return options;
    }()};
    // This member and the tiles are initialised from the cluster, so they must stay declared after
    // it.
    engine::World& phone = cluster.Client(0);
    std::shared_ptr<test::FakeTileSource> tiles =
        std::make_shared<test::FakeTileSource>(phone, 12, 1);
    std::vector<std::string> parts;

    // The order matters: the menu brings the LoadingSceneManager that Loading() dereferences, the
    // tile source is in place before the phone's "Map1" starts, and the connection comes last,
    // when both sides are in the map.
    Join() {
        Load(cluster.Server(), "Map1");
        Load(phone, "MainMenu");
        FarhollowChunkSystem::SetTileSource(phone, tiles);
        Loading().OpenLoadingPanel();
        Load(phone, "Map1");
        cluster.ConnectAll();
        auto& hooks = ClientLoadingSequence::Parts(phone);
        // This hook only records. SpawnCharacter switches the CharacterController off, so when a
        // test finds it on again, the sequence did that by another way than this hook.
        hooks.setControllerEnabled = [this](engine::GameObject&, bool on) {
            parts.push_back(on ? "controller on" : "controller off");
        };
        hooks.requestResearchList = [this](engine::GameObject&) { parts.push_back("research"); };
        hooks.cycleBuildingSystem = [this](engine::GameObject&) { parts.push_back("building"); };
    }
    // Advances the whole cluster and not just the given world, so the server and the phone keep
    // the same time. The scene must exist, as the load is used without a null check.
    void Load(engine::World& world, const std::string& scene) {
        auto load = engine::SceneLoader::Of(world).LoadScene(scene);
        cluster.AdvanceUntil([&] { return load->isDone; });
        cluster.Step();
    }
    LoadingSceneManager& Loading() { return *LoadingSceneManager::Instance(phone); }

    // The server spawns a character for the phone at `at`; its network id.
    std::uint32_t SpawnCharacter(engine::Vec3 at, const std::string& key = "LoadingCharacter") {
        // Ownership goes to the phone's connection, which makes the spawned copy the phone's own
        // character.
        engine::GameObject* body = cluster.ServerNet().Spawn(key, at, engine::Identity(),
                                                             {.owner = cluster.ConnectionOf(0)});
        cluster.Step();
        // The id is read through ClientInfo, so a template passed as `key` must carry that
        // component.
        const std::uint32_t id = body->GetComponent<ClientInfo>()->NetId();
        // Authored off until the sequence lets the player in.
        if (engine::GameObject* copy = Character(id)) {
            // The controller is required on the copy, while the map marker is optional.
            copy->GetComponent<engine::CharacterController>()->SetEnabled(false);
            if (auto* marker = copy->GetComponent<FullMapMarker>()) marker->SetEnabled(false);
        }
        return id;
    }
    // Gives null as long as the phone knows no object with this id, so callers check before using
    // it.
    engine::GameObject* Character(std::uint32_t id) {
        engine::NetworkIdentity* copy = cluster.ClientNet(0).Find(id);
        return copy ? &copy->GetGameObject() : nullptr;
    }
    // The sequence sits on the phone's player object and not on the character, so it outlives a
    // character's death. The server's player supplies the id under which the phone's copy is
    // found.
    ClientLoadingSequence& Sequence() {
        const std::uint32_t player =
            cluster.ServerPlayer(0)->GetComponent<engine::NetworkIdentity>()->NetId();
        return ClientLoadingSequence::On(cluster.ClientNet(0).Find(player)->GetGameObject());
    }
    // The progress lines the panel showed since the log was last cleared.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        // Only lines that begin with the nine characters "Loading: " count, and those are cut off:
        // "Loading: Map loaded" gives "Map loaded".
        for (const auto& entry : phone.GetLog().Entries())
            if (entry.text.rfind("Loading: ", 0) == 0) texts.push_back(entry.text.substr(9));
        return texts;
    }
    // Returns false when the time runs out with the panel still open.
    bool RunUntilPanelCloses(double seconds = 20) {
        return cluster.AdvanceUntil([&] { return !Loading().LoadingPanelOpen(); }, seconds);
    }
};

TEST(LoadingSequence, FirstJoinLoadsTheMapThenResourcesThenLetsThePlayerIn) {
    Join join;
    ASSERT_TRUE(join.Loading().LoadingPanelOpen());
    ASSERT_NE(FarhollowChunkSystem::Instance(join.phone), nullptr);
    // The tile under the character fails once: the map step waits for the retry.
    join.tiles->failing = {"MapTile_02_00"};
    const std::uint32_t id = join.SpawnCharacter(engine::Vec3(1400, 12, 200));
    // Cleared before the sequence starts, so that Texts() holds its lines and nothing from the
    // joining.
    join.phone.GetLog().Clear();
    join.Sequence().WaitForCharacter(id, false, "");
    EXPECT_TRUE(join.phone.GetLog().Contains("Waiting for |" + std::to_string(id) + "|  netId"));
    join.cluster.Advance(0.5);
    EXPECT_TRUE(join.Texts().empty());  // taken over on the pass after the one that found it

    ASSERT_TRUE(join.RunUntilPanelCloses());
    // The map step alternates three dots and two while it waits. Four such lines appear here,
    // against two in the respawn test, where no tile is set to fail.
    EXPECT_EQ(join.Texts(),
              (std::vector<std::string>{"Scene loaded.", "Start loading map", "Map loading...",
                                        "Map loading..", "Map loading...", "Map loading..",
                                        "Map loaded", "Start loading resources...",
                                        "Resources loaded", "Loading completed"}));
    // The controller goes off before the other two steps and comes back on after them, so the
    // player cannot be let in halfway.
    EXPECT_EQ(join.parts, (std::vector<std::string>{"controller off", "research", "building",
                                                    "controller on"}));

    engine::GameObject* body = join.Character(id);
    ASSERT_NE(body, nullptr);
    // From here on, the sequence, the chunk system, the resource nodes and the grass must all
    // refer to the phone's copy of the character.
    EXPECT_EQ(join.Sequence().character.Get(), body);
    EXPECT_EQ(FarhollowChunkSystem::Instance(join.phone)->character.Get(), body);
    EXPECT_TRUE(FarhollowChunkSystem::Instance(join.phone)->GetCurrentTile());
    EXPECT_EQ(ResourceHealthManager::Instance(join.phone)->targetCharacter.Get(), body);
    GrassRenderingSystem* grass = GrassRenderingSystem::Instance(join.phone);
    EXPECT_EQ(grass->playerTransform.Get(), body);
    EXPECT_TRUE(grass->IsRoutineRunning(grass->tokenSource));
    EXPECT_TRUE(body->FindChild("PlayerCamera")->ActiveSelf());
    EXPECT_TRUE(body->FindChild("PlayerHUD")->ActiveSelf());
    EXPECT_TRUE(body->GetComponent<engine::CharacterController>()->Enabled());
    EXPECT_TRUE(body->GetComponent<FullMapMarker>()->Enabled());
    EXPECT_TRUE(body->GetComponent<ItemPickupManager>()->Enabled());  // the set-up's switch-on
    EXPECT_FALSE(join.Loading().tipText->GetGameObject().ActiveSelf());
}

// Another player's name tag, made on a HUD canvas of its own as the nickname sync makes it.
EnemyNameTag& MadeTag(engine::World& phone) {
    // The canvas is a separate object, so the respawn tests can tell when the tag has moved to the
    // character's own interface.
    auto& hud = phone.CreateObject("HUD").AddComponent<engine::Canvas>();
    auto& tag = phone.CreateObject("Enemy").AddComponent<EnemyNameTag>();
    tag.uiCanvas = &hud;
    tag.InstantiateEnemyName("Enemy", false);
    return tag;
}

TEST(LoadingSequence, WithGrassOffNoGrassObjectIsEverMade) {
    Join join;
    // Switched off before the sequence runs, since the choice has to be known when it reaches the
    // grass.
    SettingsCanvas::Instance(join.phone)->grassToggle->SetIsOn(false);
    GrassRenderingSystem* grass = GrassRenderingSystem::Instance(join.phone);
    // One entry a single unit from the character gives the grass something to make, so the zero
    // children below come from the toggle and not from an empty list.
    grass->grassDataList = {{engine::Vec3(1401, 12, 200), engine::Identity()}};  // at the spawn
    const std::uint32_t id = join.SpawnCharacter(engine::Vec3(1400, 12, 200));
    join.Sequence().WaitForCharacter(id, false, "");
    ASSERT_TRUE(join.RunUntilPanelCloses());
    // Three more seconds leave time for a loop that starts late to show itself.
    join.cluster.Advance(3);
    EXPECT_FALSE(grass->tokenSource);
    EXPECT_EQ(grass->GetGameObject().ChildCount(), 0u);
}

TEST(LoadingSequence, RespawnSkipsTheFirstPassAndLeavesGrassAndNodesRunning) {
    Join join;
    const std::uint32_t first = join.SpawnCharacter(engine::Vec3(1400, 12, 200));
    join.Sequence().WaitForCharacter(first, false, "");
    ASSERT_TRUE(join.RunUntilPanelCloses());
    // Kept for comparison: a loop started again would have another handle.
    const engine::RoutineHandle grassLoop = GrassRenderingSystem::Instance(join.phone)->tokenSource;
    EnemyNameTag& tag = MadeTag(join.phone);
    // Switched off so that the check after the respawn proves the sequence enables it.
    tag.SetEnabled(false);
    // A reference to the live list, not a copy: it holds one tag here and must be empty once that
    // tag is destroyed at the end.
    const auto& tags = GameMultiplayerManager::Instance(join.phone)->activeEnemyNameTags;
    ASSERT_EQ(tags.size(), 1u);  // the tag listed itself when it was made

    // Death: the body goes, the death panel brings the panel and the wait indicator up.
    join.cluster.ServerNet().Destroy(join.cluster.ServerNet().Find(first)->GetGameObject());
    // Leaves time for the destruction to reach the phone before the panel is opened again.
    join.cluster.Advance(1.5);
    join.Loading().OpenLoadingPanel();
    join.Loading().BasicLoadingWait->SetActive(true);
    // Taken before the respawn, so the difference later counts only the tiles requested for the
    // new body.
    const std::size_t requests = join.tiles->requests.size();
    join.parts.clear();

    // The new body stands 3200 units along the row from the first, far enough for the tiles around
    // the old place to be released.
    const std::uint32_t second = join.SpawnCharacter(engine::Vec3(4600, 12, 200));
    join.phone.GetLog().Clear();
    // The respawn has its own entry. Its texts begin with "Start loading map", without the "Scene
    // loaded." of a first join.
    join.Sequence().WaitForCharacter1(second, false);
    ASSERT_TRUE(join.RunUntilPanelCloses());
    EXPECT_EQ(join.Texts(),
              (std::vector<std::string>{"Start loading map", "Map loading...", "Map loading..",
                                        "Map loaded", "Start loading resources...",
                                        "Resources loaded", "Loading completed"}));
    EXPECT_EQ(join.parts, (std::vector<std::string>{"controller off", "research", "building",
                                                    "controller on"}));
    // No first pass: the periodic pass loaded the tiles near the new body and released the
    // old ones.
    auto* chunks = FarhollowChunkSystem::Instance(join.phone);
    EXPECT_TRUE(chunks->GetCurrentTile());
    // Four columns, 8, 9, 10 and 11, with one request for each; a tile asked for twice would break
    // the sum.
    EXPECT_EQ(join.tiles->requests.size(), requests + 4);  // columns 8 to 11
    // Column 2 held the tile under the first character.
    EXPECT_FALSE(chunks->tiles[2]->isSpawned());

    engine::GameObject* body = join.Character(second);
    GrassRenderingSystem* grass = GrassRenderingSystem::Instance(join.phone);
    EXPECT_EQ(grass->playerTransform.Get(), body);
    EXPECT_EQ(grass->tokenSource, grassLoop);  // not started again
    EXPECT_TRUE(grass->IsRoutineRunning(grassLoop));
    // The tag was made on its own HUD canvas, so this equality holds only if the sequence handed
    // it the new one.
    EXPECT_EQ(tag.uiCanvas.Get(), body->FindChild("PlayerHUD")->GetComponent<engine::Canvas>());
    EXPECT_EQ(tag.mainCamera.Get(),
              body->FindChild("PlayerCamera")->GetComponent<engine::Camera>());
    EXPECT_EQ(tag.teamPanelScript.Get(), body->GetComponent<TeamPanelScript>());
    EXPECT_TRUE(tag.Enabled());
    EXPECT_FALSE(join.Loading().BasicLoadingWait->ActiveSelf());
    join.phone.Destroy(&tag.GetGameObject());
    // The destruction takes effect during the step, and `tag` must not be used after it.
    join.cluster.Step();
    EXPECT_TRUE(tags.empty());
}

// The shipped character, with the parts the rig adds in code: its camera and interface stay its
// last two children, so the respawn hands them to the name tags.
TEST(LoadingSequence, TheShippedCharacterHandsItsCanvasAndCameraToTheNameTags) {
    Join join;
    // Made before the sequence runs, so that it is already listed when the canvas and camera are
    // handed out.
    EnemyNameTag& tag = MadeTag(join.phone);
    const std::uint32_t id = join.SpawnCharacter(engine::Vec3(1400, 12, 200), "Character");
    join.Sequence().WaitForCharacter1(id, true);
    ASSERT_TRUE(join.RunUntilPanelCloses());

    engine::GameObject* body = join.Character(id);
    const std::size_t children = body->ChildCount();
    // The check stops the test before `children - 2`, which would wrap round to a huge index with
    // fewer than two children, as the count is unsigned.
    ASSERT_GE(children, 2u);
    engine::GameObject* camera = body->Child(children - 2);
    engine::GameObject* canvas = body->Child(children - 1);
    EXPECT_EQ(camera->Name(), "PlayerCamera");
    EXPECT_EQ(canvas->Name(), "PlayerCanvas");
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_TRUE(canvas->ActiveSelf());
    // Checked for null first, because the comparisons below would also pass if both sides were
    // null.
    ASSERT_NE(tag.uiCanvas.Get(), nullptr);
    ASSERT_NE(tag.mainCamera.Get(), nullptr);
    EXPECT_EQ(tag.uiCanvas.Get(), canvas->GetComponent<engine::Canvas>());
    EXPECT_EQ(tag.mainCamera.Get(), camera->GetComponent<engine::Camera>());

    // The owner's controls go into that very canvas and view through that camera.
    const OwnerControls controls = CharacterRig::AddOwnerControls(*body);
    EXPECT_EQ(controls.canvas.Get(), canvas->GetComponent<engine::Canvas>());
    EXPECT_EQ(controls.camera.Get(), camera->GetComponent<engine::Camera>());
    // The count is read again, since the controls may have added children. The camera and canvas
    // must still come last, because they are found by position.
    EXPECT_EQ(body->Child(body->ChildCount() - 2), camera);
    EXPECT_EQ(body->Child(body->ChildCount() - 1), canvas);
}

TEST(LoadingSequence, ACharacterThatNeverArrivesSendsThePlayerBackToTheLobby) {
    Join join;
    // No object is spawned under this id, so the wait can end only by running out of time.
    join.Sequence().WaitForCharacter(4242, false, "");
    // Together with the two seconds below this brackets the limit: still waiting at 59 seconds,
    // given up by 61.
    join.cluster.Advance(59);
    EXPECT_TRUE(join.cluster.ClientNet(0).IsConnected());
    EXPECT_TRUE(join.Loading().LoadingPanelOpen());

    join.cluster.Advance(2);
    EXPECT_TRUE(join.phone.GetLog().Contains("character 4242 did not arrive"));
    EXPECT_FALSE(join.cluster.ClientNet(0).Active());
    // Two seconds are allowed for the lobby to load and the panel to close, and the scene and
    // notice are checked only after that.
    ASSERT_TRUE(join.RunUntilPanelCloses(2));
    EXPECT_EQ(engine::SceneLoader::Of(join.phone).ActiveSceneName(), "LobbyScene");
    HUDMessage* hud = HUDMessage::Instance(join.phone);
    ASSERT_NE(hud, nullptr);
    // Stops the test here if the list is empty, as the next line reads its first entry. More than
    // one notice would fail too.
    ASSERT_EQ(hud->messages.size(), 1u);
    EXPECT_EQ(hud->messages[0].message, ClientLoadingSequence::CharacterTimeoutNotice);
}

}  // namespace
}  // namespace game
