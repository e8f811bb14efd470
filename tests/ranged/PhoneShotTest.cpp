// Shots through the shooter's own hit button on the shipped world scene and character: the
// phone's ray finds the target's hit box, the server takes the damage from the target's record,
// and every phone shows what the relays carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/FollowView.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/player/HitMaker.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "tests/join/GameCatalogue.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {
namespace {

using engine::Vec3;

std::shared_ptr<const GameTables> Tables() {
    static const std::shared_ptr<const GameTables> tables =
        GameTables::Load(std::filesystem::path(FH_SOURCE_DIR) / "data" / "tables");
    return tables;
}

// The phones load the client's components, tables, animators and sounds as the client does.
void PreparePhone(engine::World& world) {
    if (world.GetRole() != engine::World::Role::Client) return;
    world.Statics<WorldContent>().tables = Tables();
    world.CreateObject("GameManager").AddComponent<GameManager>().SetTables(Tables());
    world.CreateObject("HUDMessage").AddComponent<HUDMessage>();
    engine::Presentation::Of(world).Start({.headless = true, .dataFolder = FH_SOURCE_DIR "/data"});
}

// Three phones on the server of the shipped world "Map1": A shoots, B is shot at, C watches
// from the side.
class PhoneShotTest : public ::testing::Test {
protected:
    static constexpr std::size_t A = 0, B = 1, C = 2;

    JoinCluster join{3, nullptr, JoinCluster::ServerWorld::Shipped,
                     [](engine::test::ClusterOptions& options) {
                         options.clientCatalogue = GameCatalogue(nullptr, ComponentSet::Client);
                         options.frame = 1.0 / 30;
                     },
                     PreparePhone};

    void SetUp() override {
        const Vec3 places[] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 12}};
        for (std::size_t i = 0; i < 3; ++i) {
            Place(i, places[i]);
            Record(i).health = 1000;  // every pellet counts, and nobody dies of it
        }
        join.Cluster().Advance(2);  // the poses reach every phone
    }

    engine::World& Phone(std::size_t i) { return join.Client(i); }
    PlayerInfo& Record(std::size_t i) { return *join.Record(static_cast<int>(i)); }
    engine::GameObject& Own(std::size_t i) { return *join.ClientManager(i)->character.Get(); }
    engine::GameObject& OnServer(std::size_t i) { return *join.ServerManager(i)->character.Get(); }
    void Settle(double seconds) { join.Cluster().Advance(seconds); }

    // Every copy at once: a pose the server's copy already has is not relayed again.
    void Place(std::size_t i, const Vec3& at) {
        OnServer(i).GetTransform().SetPosition(at);
        for (std::size_t on = 0; on < 3; ++on) CopyOn(on, i).GetTransform().SetPosition(at);
        join.Cluster().Step();
    }

    // The copy of player `whose` character on phone `on`.
    engine::GameObject& CopyOn(std::size_t on, std::size_t whose) {
        const std::uint32_t id = OnServer(whose).GetComponent<engine::NetworkIdentity>()->NetId();
        for (auto* identity : Phone(on).FindObjectsOfType<engine::NetworkIdentity>(true))
            if (identity->NetId() == id) return identity->GetGameObject();
        throw std::runtime_error("no copy");
    }

    // The server puts `weapon`, loaded, in A's hot-bar slot 0 and spare rounds in slot 1; A's
    // phone taps the slot.
    void Arm(const std::string& weapon) {
        const Inventory_Script* item = FindItemDefinition(join.Server(), weapon);
        ASSERT_TRUE(item && item->ammoResource) << weapon;
        InventoryManager& inventory = *OnServer(A).GetComponent<InventoryManager>();
        inventory.SlotAt(0)->Fill(item, 1, item->startDurability, "", item->capacity);
        inventory.SlotAt(1)->Fill(item->ammoResource, 20, -1, "", -1);
        inventory.InventoryOneUpdate();
        Settle(0.3);
        // A slot that is already selected shows its new item by itself; a tap would put it away.
        auto& hotBar = *Own(A).GetComponent<QuickslotInventory>();
        if (hotBar.currentSlot.Get() != hotBar.HotBarSlot(0)) hotBar.ClickAndSelectSlot(0);
        Settle(0.5);
    }

    // A's on-screen controls, as the client makes them.
    void GiveAControls() {
        controls = CharacterRig::AddOwnerControls(Own(A));
        join.Cluster().Step();
        // The body stands still: no ground on the phone for it to walk on.
        Own(A).GetComponent<MobileCharacterController>()->SetEnabled(false);
        Place(A, Vec3(0));
    }

    // Turns A's view so that the camera's ray meets B's chest; frame by frame, as the body
    // turns after the view and takes the camera root with it.
    void AimAtB() {
        engine::GameObject& root = *Own(A).FindChild("CameraRoot");
        const engine::Transform& camera = controls.camera->GetTransform();
        const Vec3 chest = CopyOn(A, B).GetTransform().Position() + Vec3(0, 1.18f, 0);
        for (int frame = 0; frame < 60; ++frame) {
            if (glm::dot(camera.Forward(), glm::normalize(chest - camera.Position())) > 0.99999f)
                return;
            for (int i = 0; i < 8; ++i) {
                Vec3 from;
                engine::Quat turned;
                controls.followView->Pose(from, turned);
                root.GetTransform().SetRotation(
                    glm::quatLookAtLH(glm::normalize(chest - from), Vec3(0, 1, 0)));
            }
            join.Cluster().Step();
        }
        FAIL() << "the view does not settle on B";
    }

    OwnerControls controls;
};

std::size_t Tracers(engine::World& world) {
    std::size_t found = 0;
    for (const engine::GameObject* root : world.RootObjects())
        found += root->Name() == "Bullet" ? 1 : 0;
    return found;
}

std::size_t ShotSounds(engine::World& phone) {
    return engine::Presentation::Of(phone).GetAudio().Recorder()->CountPlayed("GunShot");
}

TEST_F(PhoneShotTest, ARevolverShotAndAShotgunBlastLowerTheTargetsHealthOnTheServer) {
    struct Case {
        const char* weapon;
        int most;  // damage of the shot: every ray on B's head
    };
    const Case cases[] = {{"Revolver", 58}, {"Double Barrel Shotgun", 10 * 30}};
    GiveAControls();
    HitMaker* trigger = controls.hitButton.Get();
    for (const Case& c : cases) {
        Arm(c.weapon);
        AimAtB();
        const float before = Record(B).health;
        const int loaded = OnServer(A).GetComponent<InventoryManager>()->SlotAt(0)->ammo;
        std::size_t tracers[3], sounds[3];
        for (std::size_t i = 0; i < 3; ++i) {
            tracers[i] = Tracers(Phone(i));
            sounds[i] = ShotSounds(Phone(i));
        }
        trigger->PressHitButton();
        bool traced = false;
        for (int frame = 0; frame < 30 && !traced; ++frame) {
            join.Cluster().Step();
            traced = Tracers(Phone(A)) > tracers[A] && Tracers(Phone(C)) > tracers[C];
        }
        trigger->ReleaseHitButton();
        Settle(1.5);
        EXPECT_TRUE(traced) << c.weapon;
        EXPECT_LT(Record(B).health, before) << c.weapon;
        EXPECT_GE(Record(B).health, before - static_cast<float>(c.most)) << c.weapon;
        EXPECT_EQ(OnServer(A).GetComponent<InventoryManager>()->SlotAt(0)->ammo, loaded - 1)
            << c.weapon;
        EXPECT_FLOAT_EQ(Record(A).health, 1000) << c.weapon;
        // The shooter's own animation plays its flash and sound; the relay plays it on the
        // others, not again on the shooter.
        for (std::size_t i : {A, B, C})
            EXPECT_EQ(ShotSounds(Phone(i)) - sounds[i], 1u) << c.weapon << " on phone " << i;
    }
}

TEST_F(PhoneShotTest, EveryPhoneHoldsTheModelTheShooterHolds) {
    auto held = [&](std::size_t phone) -> QuickslotInventory& {
        return *CopyOn(phone, A).GetComponent<QuickslotInventory>();
    };
    Arm("Revolver");
    const int revolver = held(A).ModelIndex("Revolver");
    for (std::size_t i : {A, B, C}) {
        EXPECT_EQ(held(i).ActiveModelIndex(), revolver) << "phone " << i;
        ASSERT_TRUE(held(i).itemInHand.Get()) << "phone " << i;
        EXPECT_EQ(held(i).itemInHand->Name(), "Revolver") << "phone " << i;
    }
    // The reload's animation plays the held model's own sound on each phone that shows it.
    for (std::size_t i : {B, C}) {
        engine::NullAudio& audio = *engine::Presentation::Of(Phone(i)).GetAudio().Recorder();
        const std::size_t before = audio.CountPlayed("GunReload");
        CopyOn(i, A).SendEvent("GunReloadingSound");
        Settle(0.1);
        EXPECT_EQ(audio.CountPlayed("GunReload"), before + 1) << "phone " << i;
    }
    // Tapped again, the revolver is put away on every phone.
    held(A).ClickAndSelectSlot(0);
    Settle(0.5);
    for (std::size_t i : {A, B, C}) {
        EXPECT_EQ(held(i).ActiveModelIndex(), 0) << "phone " << i;
        EXPECT_EQ(held(i).itemInHand.Get(), held(i).HandModel(0)) << "phone " << i;
    }
}

}  // namespace
}  // namespace game::test
