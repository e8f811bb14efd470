// Frames per second of one fixed view of "Map1" near the first spawn point, drawn through a
// real window under a private Xvfb with Mesa's software OpenGL: the ground of the tiles around
// it painted by their layers, a few hundred trees, rocks, ores and bushes, and a character, all
// with the authored low-poly meshes; then the same view with every authored mesh swapped for
// the primitive it stands in for and the ground tinted by slope. Goal: the authored view at
// no less than 0.8 times the primitives' frame rate.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/DirectionalLight.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/render/TerrainTile.hpp"
#include "game/app/ProgramData.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/terrain/MapTileSet.hpp"
#include "game/world/tiles/MapTileObject.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace {

using engine::Vec3;

const std::filesystem::path kData = std::filesystem::path(FH_SOURCE_DIR) / "data";
const Vec3 kViewer{1300, 0, 600};
constexpr int kWarmUpFrames = 30, kFrames = 300;

void BuildView(engine::World& world, const game::MapTileSet& map) {
    engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    const float ground = map.HeightAt(kViewer.x, kViewer.z).value_or(0);
    camera.GetTransform().SetPositionAndRotation(kViewer + Vec3(0, ground + 3, -4),
                                                 engine::EulerDegrees(12, 0, 0));
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.AddComponent<engine::DirectionalLight>();
    sun.GetTransform().SetRotation(engine::EulerDegrees(50, -30, 0));

    engine::GameObject& tiles = world.CreateObject("Tiles");
    for (int iz = 0; iz < game::MapBounds::TilesZ; ++iz)
        for (int ix = 0; ix < game::MapBounds::TilesX; ++ix) {
            const game::MapTile& tile = map.Tile(ix, iz);
            const float cx = tile.OriginX() + tile.Size() / 2,
                        cz = tile.OriginZ() + tile.Size() / 2;
            if (std::abs(cx - kViewer.x) < 700 && std::abs(cz - kViewer.z) < 700)
                game::MapTileObject::Build(tile, tiles);
        }

    // Nodes on a jittered grid ahead of the viewer, as the node pass would show them.
    const char* keys[] = {"Node_Tree_Pine", "Node_Tree_Spruce", "Node_Tree_Birch", "Node_Tree_Oak",
                          "Node_Stone",     "Node_IronOre",     "Node_SulfurOre",  "Bush_Nettle"};
    int n = 0;
    for (int row = 0; row < 20; ++row)
        for (int column = -10; column < 10; ++column, ++n) {
            float x = kViewer.x + float(column) * 12 + float((n * 37) % 7) - 3;
            float z = kViewer.z + 8 + float(row) * 12 + float((n * 53) % 9) - 4;
            auto y = map.HeightAt(x, z);
            if (!y) continue;
            engine::Assets::Of(world).Instantiate(keys[(n * 7) % 8], Vec3(x, *y, z),
                                                  engine::Identity());
        }
    engine::GameObject& body = world.CreateObject("Character");
    body.GetTransform().SetPosition(kViewer + Vec3(0, ground, 0));
    game::CharacterRig::AddBody(body);
}

// The same view drawn with primitives: what the client drew before its authored content.
void UsePrimitives(engine::World& world) {
    const std::map<std::string, std::string> primitive = {{"trunk", "cylinder"},
                                                          {"crown_conifer", "sphere"},
                                                          {"crown_broadleaf", "sphere"},
                                                          {"rock", "sphere"},
                                                          {"ore_rock", "sphere"},
                                                          {"bush", "sphere"},
                                                          {"torso", "box"},
                                                          {"limb", "box"},
                                                          {"head", "sphere"}};
    for (engine::MeshRenderer* renderer : world.FindObjectsOfType<engine::MeshRenderer>())
        if (auto found = primitive.find(renderer->meshName); found != primitive.end())
            renderer->meshName = found->second;
    for (engine::TerrainTile* tile : world.FindObjectsOfType<engine::TerrainTile>()) {
        engine::HeightField field = tile->Heights();
        field.colors.clear();
        tile->SetHeights(std::move(field));
    }
}

double FramesPerSecond(engine::World& world) {
    for (int i = 0; i < kWarmUpFrames; ++i) world.Step(1.0 / 60);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) world.Step(1.0 / 60);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return kFrames / took.count();
}

}  // namespace

int main() {
    engine::test::XvfbDisplay display;
    if (!display.Running()) {
        std::fprintf(stderr, "world_view_bench: no Xvfb: %s\n", display.Error().c_str());
        return 1;
    }
    engine::World world(engine::World::Role::Client, {.name = "bench", .logEcho = false});
    engine::Assets::Of(world).SetCatalogue(
        game::ProgramData::Load(kData, game::ComponentSet::Client).catalogue);
    engine::PresentationOptions options;
    options.headless = false;
    options.devices = &engine::DesktopDevices();
    options.width = 1280;
    options.height = 720;
    options.audio = false;
    options.dataFolder = kData;
    if (!engine::Presentation::Of(world).Start(options)) return 1;
    const game::MapTileSet map = game::MapTileSet::Load(kData / "map");
    BuildView(world, map);

    const double authored = FramesPerSecond(world);
    engine::Presentation::Of(world).SaveScreenshot("world_view_authored.png");
    UsePrimitives(world);
    const double primitives = FramesPerSecond(world);
    engine::Presentation::Of(world).SaveScreenshot("world_view_primitives.png");
    std::printf(
        "world view of Map1, 1280x720: authored %.1f fps, primitives %.1f fps, ratio %.2f "
        "(goal >= 0.80)\n",
        authored, primitives, authored / primitives);
    return 0;
}
