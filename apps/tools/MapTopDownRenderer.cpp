/*
 * Sets up a small client world holding the map tiles, a sun and one camera, then draws it into an
 * offscreen square for each requested tile. The constructor does all the loading, so Render only
 * moves the camera, builds a frame and reads the pixels back. The GL objects depend on the context
 * that the world's presentation opens, which fixes the order of both setup and teardown.
 */
#include "apps/tools/MapTopDownRenderer.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"
#include "engine/present/gl/GlRenderer.hpp"
#include "engine/present/gl/GlTarget.hpp"
#include "engine/present/gl/GlTextures.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/DirectionalLight.hpp"
#include "engine/present/render/FrameBuilder.hpp"
#include "game/terrain/MapTile.hpp"
#include "game/terrain/MapTileIndex.hpp"
#include "game/world/tiles/MapTileObject.hpp"

namespace game {

MapTopDownRenderer::MapTopDownRenderer(const std::filesystem::path& dataFolder, int tileResolution,
                                       float orthographicSize, float cameraHeight)
    : world(std::make_unique<engine::World>(engine::World::Role::Client,
                                            engine::WorldOptions{.name = "mapshot"})),
      cameraHeight(cameraHeight) {
    engine::Presentation& presentation = engine::Presentation::Of(*world);
    engine::PresentationOptions options;
    options.headless = false;
    options.title = "Map screenshot";
    // The window's size has no effect on the pictures, since drawing goes to the separate target
    // created below.
    options.width = 64;
    options.height = 64;
    options.audio = false;
    options.dataFolder = dataFolder;
    options.devices = &engine::DesktopDevices();
    // Must succeed before any GL object is made, as those need a current context.
    if (!presentation.Start(options)) throw std::runtime_error("no window or GL context");

    const std::filesystem::path map = dataFolder / "map";
    for (const MapTileIndex::Entry& entry : MapTileIndex::Load(map).tiles) {
        const MapTile tile = MapTile::Load(map / entry.file);
        engine::GameObject& anchor = world->CreateObject(entry.key);
        MapTileObject::Build(tile, anchor);
    }
    // The world scene's sun.
    engine::GameObject& sun = world->CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::EulerDegrees(50, -30, 0));
    sun.AddComponent<engine::DirectionalLight>();

    engine::GameObject& cameraObject = world->CreateObject("MapCamera");
    cameraObject.SetTag("MainCamera");
    // Straight down, with north (+z) at the top of the picture.
    cameraObject.GetTransform().SetRotation(engine::EulerDegrees(90, 0, 0));
    // A borrowed pointer: the component belongs to the world and is valid only as long as the
    // world is.
    mapCamera = &cameraObject.AddComponent<engine::Camera>();
    mapCamera->orthographic = true;
    mapCamera->orthographicSize = orthographicSize;
    // The camera stands at y = cameraHeight, so this reaches ground down to y = -1000 whatever
    // height is chosen.
    mapCamera->farClip = cameraHeight + 1000;
    world->Step(0);

    renderer = std::make_unique<engine::GlRenderer>();
    std::string error;
    if (!renderer->Init(error)) throw std::runtime_error("the renderer did not start: " + error);
    textures = std::make_unique<engine::GlTextures>(dataFolder / "present" / "textures",
                                                    engine::Presentation::Of(*world).Textures(),
                                                    world->GetLog());
    target = std::make_unique<engine::GlTarget>();
    // One target serves all tiles, and its side is the number of pixels per side that Render
    // returns.
    target->Ensure(tileResolution, tileResolution);
}

// If the constructor throws, this body doesn't run and the members are destroyed in reverse order
// of declaration. That is the same order as here, so the declarations in the header must keep
// theirs.
MapTopDownRenderer::~MapTopDownRenderer() {
    // The GL objects go before the window that holds their context.
    target.reset();
    textures.reset();
    renderer.reset();
    world.reset();
}

std::vector<std::uint8_t> MapTopDownRenderer::Render(const MapScreenshot::Tile& tile) {
    mapCamera->GetTransform().SetPosition(engine::Vec3(tile.worldX, cameraHeight, tile.worldZ));
    // Built after the camera has moved, so that the frame sees the new position. The projection
    // and fog changes that follow apply to this frame alone and have to be repeated for each tile.
    engine::RenderFrame frame = engine::BuildRenderFrame(engine::Presentation::Of(*world));
    frame.projection = mapCamera->ProjectionMatrix(1);  // square tiles, whatever the window
    frame.settings.fog = false;                         // a photograph, not a view
    renderer->Render(frame, *target, *textures);
    return target->ReadRgb();
}

}  // namespace game
