#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/present/PresentationDevices.hpp"
#include "engine/present/Screen.hpp"
#include "engine/present/VideoBackend.hpp"
#include "engine/present/anim/AnimatorLibrary.hpp"
#include "engine/present/audio/AudioSystem.hpp"
#include "engine/present/input/DesktopControls.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/render/MaterialLibrary.hpp"
#include "engine/present/render/MeshLibrary.hpp"
#include "engine/present/render/QualitySettings.hpp"
#include "engine/present/render/RenderRegistry.hpp"
#include "engine/present/render/RenderSettings.hpp"
#include "engine/present/render/TextureLibrary.hpp"
#include "engine/present/ui/Fonts.hpp"
#include "engine/present/ui/UiDrawList.hpp"
#include "engine/present/ui/UiEventSystem.hpp"

namespace engine {

class GuiBehaviour;
class World;

struct PresentationOptions {
    bool headless = true;  // no window, GPU or sound device
    std::string title = "Farhollow";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool desktopControls = true;  // keyboard and mouse play on top of touch
    bool audio = true;            // open the sound device (with a window)
    // The data folder: clips from present/sounds.json, controllers from present/animators/,
    // textures by key under present/textures/, authored meshes from present/meshes/, materials
    // by key from present/materials.json.
    std::filesystem::path dataFolder;
    // Opens the window and sound device; needed unless headless.
    const PresentationDevices* devices = nullptr;
};

// A client world's presentation: screen, input, UI, audio, animation data and rendering, with
// back ends chosen at start. Until Start opens the devices it is given, or with `headless`, the
// null back ends run: no window, no GPU, no sound device, and the same client code.
class Presentation : public WorldSystem {
public:
    static Presentation& Of(World& world);

    explicit Presentation(World& world);
    ~Presentation() override;

    // Loads the presentation data and opens the window and sound device unless headless; false
    // (with a log line) when the data is bad or the window cannot open.
    bool Start(const PresentationOptions& options);
    bool Headless() const { return headless; }

    World& GetWorld() { return world; }
    Screen& GetScreen() { return screen; }
    Input& GetInput() { return input; }
    UiEventSystem& GetUi() { return ui; }
    AudioSystem& GetAudio() { return audio; }
    Fonts& GetFonts() { return fonts; }
    MeshLibrary& Meshes() { return meshes; }
    TextureLibrary& Textures() { return textures; }
    MaterialLibrary& Materials() { return materials; }
    RenderRegistry& Renderers() { return renderers; }
    QualitySettings& GetQuality() { return quality; }
    RenderSettings& GetRenderSettings() { return renderSettings; }
    AnimatorLibrary& Animators() { return animators; }
    DesktopControls& Desktop() { return desktop; }
    VideoBackend& Video() { return *video; }
    void SetVideoBackend(std::unique_ptr<VideoBackend> backend);

    // What the UI drew last frame: the canvases (always with a window; headless only when
    // recorded) followed by the immediate-mode GUI.
    const UiDrawList& LastUiDrawList() const { return drawList; }
    void SetRecordUi(bool value) { recordUi = value; }
    bool SaveScreenshot(const std::filesystem::path& file) { return video->SaveScreenshot(file); }

    void AddGui(GuiBehaviour& gui);
    void RemoveGui(GuiBehaviour& gui);
    std::uint64_t NextEnableOrder() { return ++enableOrder; }

    void BeforeFrame(World&) override;
    void AfterFrame(World&) override;

private:
    bool LoadData(const std::filesystem::path& dataFolder);

    World& world;
    bool headless = true;
    bool recordUi = false;
    Screen screen;
    Input input;
    UiEventSystem ui;
    Fonts fonts;
    MeshLibrary meshes;
    TextureLibrary textures;
    MaterialLibrary materials;
    RenderRegistry renderers;
    QualitySettings quality;
    RenderSettings renderSettings;
    AnimatorLibrary animators;
    DesktopControls desktop;
    AudioSystem audio;
    std::unique_ptr<VideoBackend> video;
    UiDrawList drawList;
    std::vector<Ref<GuiBehaviour>> guis;
    std::uint64_t enableOrder = 0;
};

}  // namespace engine
