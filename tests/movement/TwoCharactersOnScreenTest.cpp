// Two players joined side by side on the real ground of the map, seen through the first
// player's window under a private Xvfb: the picture must show both characters.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/DirectionalLight.hpp"
#include "game/connection/ClientLoadingSequence.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/terrain/MapTile.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "game/world/tiles/MapTileFolder.hpp"
#include "tests/join/JoinCluster.hpp"
#include "tests/movement/CharacterFixture.hpp"
#include "tests/present/PngImage.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game::test {
namespace {

using engine::Vec3;

const std::filesystem::path kData = std::filesystem::path(FH_SOURCE_DIR) / "data";

// The map's tiles whose centres lie within `reach` of a point in x and z, so that the test
// loads only the ground it stands on.
class TilesAround : public MapTileSource {
public:
    TilesAround(engine::World& world, const Vec3& point, float reach)
        : folder(world, kData / "map") {
        for (const auto& entry : folder.Tiles())
            if (std::abs(entry.CentreX() - point.x) < reach &&
                std::abs(entry.CentreZ() - point.z) < reach)
                near.push_back(entry);
    }
    const std::vector<MapTileIndex::Entry>& Tiles() const override { return near; }
    void Load(const std::string& key, Completion done) override {
        folder.Load(key, std::move(done));
    }

private:
    MapTileFolder folder;
    std::vector<MapTileIndex::Entry> near;
};

// Where a character stands on the screen: the box from its feet to the top of its head, as wide
// as half its height, in image pixels (origin top-left).
struct ScreenBox {
    int left = 0, top = 0, right = 0, bottom = 0;

    static ScreenBox Of(const engine::Camera& camera, const Vec3& feet, int imageHeight) {
        const Vec3 low = camera.WorldToScreenPoint(feet);
        const Vec3 high = camera.WorldToScreenPoint(feet + Vec3(0, 1.8f, 0));
        const float halfWidth = (high.y - low.y) / 4;
        return {int(low.x - halfWidth), imageHeight - int(high.y), int(low.x + halfWidth),
                imageHeight - int(low.y)};
    }
    bool Overlaps(const ScreenBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    int Area() const { return (right - left) * (bottom - top); }
};

// The spawn point of the map's first spawn list entry, and a second one just ahead and to the
// right of it, where the first player's camera (looking north from behind) sees it.
const Vec3 kFirstSpawn{1300.0f, 36.28f, 600.0f};
const Vec3 kSecondSpawn{1302.0f, 36.28f, 604.0f};

class TwoCharactersOnScreen : public ::testing::Test {
protected:
    engine::test::XvfbDisplay display;
    JoinCluster join{0};
    std::array<OwnerControls, 2> controls;

    void SetUp() override {
        if (!display.Running()) GTEST_SKIP() << "no Xvfb: " << display.Error();
    }

    // A player joins; the server puts its character at `spawn`. The first one gets a window.
    std::size_t Join(int account, const Vec3& spawn, bool window) {
        const std::size_t index = join.JoinAs(account);
        engine::World& world = join.Client(index);
        if (window) {
            engine::PresentationOptions options;
            options.headless = false;
            options.width = 1280;
            options.height = 720;
            options.audio = false;
            options.devices = &engine::DesktopDevices();
            options.dataFolder = kData;  // the authored meshes and pictures
            EXPECT_TRUE(engine::Presentation::Of(world).Start(options));
            // The world scene's sun.
            engine::GameObject& sun = world.CreateObject("Sun");
            sun.GetTransform().SetRotation(engine::EulerDegrees(50, -30, 0));
            sun.AddComponent<engine::DirectionalLight>();
        }
        LoadCharacterAnimators(world);
        FarhollowChunkSystem::SetTileSource(world,
                                            std::make_shared<TilesAround>(world, spawn, 500));
        world.CreateObject("FarhollowChunkSystem").AddComponent<FarhollowChunkSystem>();
        // As the client program does: the loading sequence hands the player its controls.
        ClientLoadingSequence::Parts(world).setControllerEnabled =
            [&owned = controls[index]](engine::GameObject& body, bool on) {
                if (on && !owned.canvas) {
                    owned = CharacterRig::AddOwnerControls(body);
                    return;
                }
                if (auto* controller = body.GetComponent<MobileCharacterController>())
                    controller->SetEnabled(on);
            };
        join.ServerManager(index)->playersSpawnPoints = {spawn};
        EXPECT_TRUE(join.WaitForCharacter(index));
        return index;
    }

    engine::GameObject& CharacterOn(std::size_t client, int account) {
        return join.Cluster().ClientNet(client).Find(join.BodyId(account))->GetGameObject();
    }
};

TEST_F(TwoCharactersOnScreen, TheFirstPlayersWindowShowsBothCharactersOnTheGround) {
    const std::size_t viewer = Join(0, kFirstSpawn, true);
    Join(1, kSecondSpawn, false);
    ASSERT_TRUE(
        join.Cluster().AdvanceUntil([&] { return controls[0].canvas && controls[1].canvas; }, 20));
    join.Cluster().Advance(1.5);  // both stand on the ground, each pose relayed to the other

    engine::World& world = join.Client(viewer);
    engine::GameObject& own = CharacterOn(viewer, 0);
    engine::GameObject& other = CharacterOn(viewer, 1);
    // Both stand on the map's ground; the viewer sees the other where its owner put it.
    const MapTile tile = MapTile::Load(kData / "map/tiles/MapTile_02_01.fht");
    for (engine::GameObject* body : {&own, &other}) {
        const Vec3 feet = body->GetTransform().Position();
        EXPECT_NEAR(feet.y, *tile.HeightAt(feet.x, feet.z), 0.1f) << body->Name();
    }
    EXPECT_LT(
        glm::length(other.GetTransform().Position() - CharacterOn(1, 1).GetTransform().Position()),
        0.05f);

    engine::Presentation& presentation = engine::Presentation::Of(world);
    const std::filesystem::path shot = std::filesystem::path(FH_BINARY_DIR) / "two_characters.png";
    ASSERT_TRUE(presentation.SaveScreenshot(shot));
    // The same view without the two bodies.
    for (engine::GameObject* body : {&own, &other}) body->FindChild("Model")->SetActive(false);
    join.Cluster().Step();
    const std::filesystem::path bare =
        std::filesystem::path(FH_BINARY_DIR) / "two_characters_bare.png";
    ASSERT_TRUE(presentation.SaveScreenshot(bare));
    const engine::test::PngImage image = engine::test::PngImage::Load(shot);
    const engine::test::PngImage without = engine::test::PngImage::Load(bare);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    ASSERT_EQ(without.width, image.width);

    // Each body covers a good part of its box on the screen, and the boxes lie apart.
    const engine::Camera& camera = *engine::Camera::Main(world);
    const ScreenBox boxes[] = {
        ScreenBox::Of(camera, own.GetTransform().Position(), image.height),
        ScreenBox::Of(camera, other.GetTransform().Position(), image.height)};
    EXPECT_FALSE(boxes[0].Overlaps(boxes[1]));
    for (const ScreenBox& box : boxes) {
        ASSERT_GE(box.left, 0);
        ASSERT_GE(box.top, 0);
        ASSERT_LE(box.right, image.width);
        ASSERT_LE(box.bottom, image.height);
        int drawn = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const Vec3 a = image.At(x, y), b = without.At(x, y);
                if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) > 30) ++drawn;
            }
        EXPECT_GT(drawn, box.Area() / 4)
            << box.left << ".." << box.right << " x " << box.top << ".." << box.bottom;
    }

    // The ground between the controls is lit by the sun and painted by its layers: bright,
    // and in many shades rather than one flat colour.
    std::set<int> shades;
    double green = 0;
    int counted = 0;
    for (int y = 370; y < 720; y += 2)
        for (int x = 300; x < 940; x += 2) {
            const Vec3 p = without.At(x, y);
            shades.insert(int(p.x) / 4 * 4096 + int(p.y) / 4 * 64 + int(p.z) / 4);
            green += p.y;
            ++counted;
        }
    EXPECT_GT(shades.size(), 12u);
    EXPECT_GT(green / counted, 90);
    // The compass strip at the top centre shows its light marks and letters.
    int marks = 0;
    for (int y = 18; y < 52; ++y)
        for (int x = 400; x < 880; ++x) {
            const Vec3 p = image.At(x, y);
            if (p.x > 200 && p.y > 200 && p.z > 200) ++marks;
        }
    EXPECT_GT(marks, 100);
    // The six hot-bar slots along the bottom are dark over the ground, and the three vitals
    // bars above the controls are full: red health, orange food, blue water.
    for (int i = 0; i < 6; ++i) {
        const Vec3 p = image.At(640 + int((i - 2.5f) * 98), 655);
        EXPECT_LT(p.x + p.y + p.z, 220) << "slot " << i;
    }
    const Vec3 health = image.At(840, 519), food = image.At(840, 547), water = image.At(840, 575);
    EXPECT_TRUE(health.x > 150 && health.y < 110) << health.x << " " << health.y;
    EXPECT_TRUE(food.x > 150 && food.y > 100 && food.z < 110) << food.x << " " << food.z;
    EXPECT_TRUE(water.z > 150 && water.x < 110) << water.x << " " << water.z;
}

}  // namespace
}  // namespace game::test
