/*
 * Owns a world's presentation parts and drives them around each frame. The constructor installs
 * null back ends and registers with the world, Start loads data and may swap in real devices, and
 * then BeforeFrame feeds input to the UI while AfterFrame updates sound, collects the UI and
 * presents the picture. The draw list is shared by the canvases and the immediate-mode GUI and is
 * rebuilt each frame.
 */
#include "engine/present/Presentation.hpp"

#include <stdexcept>

#include "engine/core/World.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/FrameBuilder.hpp"
#include "engine/present/ui/GuiBehaviour.hpp"
#include "engine/present/ui/ImmediateGui.hpp"
#include "engine/present/ui/UiPainter.hpp"

namespace engine {

Presentation& Presentation::Of(World& world) {
    return world.Statics<Presentation>(world);
}

Presentation::Presentation(World& world)
    : world(world),
      audio(std::make_unique<NullAudio>(world.GetClock()), world.GetLog()),
      video(std::make_unique<VideoBackend>()) {
    // Done in the body, once all members exist; the destructor undoes it before any of them is
    // destroyed.
    world.AddSystem(*this);
}

Presentation::~Presentation() {
    world.RemoveSystem(*this);
}

// No folder at all counts as success, and each missing file or subfolder is skipped. An exception
// from a loader is logged and ends the loading, but what was loaded before it stays.
bool Presentation::LoadData(const std::filesystem::path& folder) {
    if (folder.empty()) return true;
    try {
        if (auto clips = folder / "present" / "sounds.json"; std::filesystem::exists(clips))
            audio.LoadClips(clips);
        if (auto controllers = folder / "present" / "animators";
            std::filesystem::is_directory(controllers))
            animators.LoadFolder(controllers);
        if (auto authored = folder / "present" / "meshes"; std::filesystem::is_directory(authored))
            meshes.LoadFolder(authored);
        if (auto pictures = folder / "present" / "textures";
            std::filesystem::is_directory(pictures))
            textures.LoadFolder(pictures);
        if (auto file = folder / "present" / "materials.json"; std::filesystem::exists(file))
            materials.LoadFile(file);
    } catch (const std::exception& e) {
        world.GetLog().Error(std::string("presentation data: ") + e.what());
        return false;
    }
    return true;
}

bool Presentation::Start(const PresentationOptions& options) {
    if (!LoadData(options.dataFolder)) return false;
    // Not fatal: the start goes on after the warning.
    if (!fonts.UsesTrueType()) world.GetLog().Warning(fonts.Problem());
    headless = options.headless;
    if (headless) return true;
    if (!options.devices || !options.devices->openVideo) {
        world.GetLog().Error("no window: this program has no window back end");
        return false;
    }
    auto window = options.devices->openVideo(options, *this);
    if (!window) return false;
    SetVideoBackend(std::move(window));
    if (options.audio) {
        // Unlike a missing window, a missing sound device does not fail the start; the null audio
        // back end stays in place.
        if (auto device =
                options.devices->openAudio ? options.devices->openAudio(world.GetLog()) : nullptr)
            audio.SetBackend(std::move(device));
        else
            world.GetLog().Warning("no sound device: sounds are recorded, not played");
    }
    return true;
}

void Presentation::SetVideoBackend(std::unique_ptr<VideoBackend> backend) {
    video = std::move(backend);
    // The callback reads the video member when it is called, so it reaches the current back end
    // and not a replaced one. The back end must not be null, as the frame methods use it
    // unchecked.
    screen.SetApply([this](const Screen& s) { video->Apply(s); });
}

void Presentation::AddGui(GuiBehaviour& gui) {
    guis.emplace_back(&gui);
}

void Presentation::RemoveGui(GuiBehaviour& gui) {
    // Removes every entry for this behaviour, even if it was added more than once.
    std::erase_if(guis, [&](const Ref<GuiBehaviour>& r) { return r.Target() == &gui; });
}

void Presentation::BeforeFrame(World&) {
    // Device input is gathered and the desktop controls flushed before the input frame begins; the
    // UI then works on that frame's input.
    video->PollInput(input, screen);
    desktop.Flush(*this);
    input.BeginFrame();
    ui.Process(input);
}

void Presentation::AfterFrame(World&) {
    // Runs ahead of the listener and the render frame, so both see whatever it changes.
    ApplyFollowViews(*this);
    if (Camera* camera = Camera::Main(world))
        audio.Backend().SetListener(camera->GetTransform().Position(),
                                    camera->GetTransform().Rotation());
    audio.Backend().Update();

    bool drawing = video->WantsFrames();
    // Cleared even when nothing is drawn, or the GUI passes below would pile up from frame to
    // frame.
    drawList.Clear();
    if (drawing || recordUi) PaintUi(ui.Collect(), fonts, float(screen.Height()), drawList);
    ImmediateGui gui(fonts, drawList, float(screen.Width()), float(screen.Height()));
    // A copy, because OnGui may add or remove behaviours and so change the list during the loop.
    // Get is tested each time, as one pass may destroy a later one.
    auto passes = guis;
    for (const auto& pass : passes)
        if (GuiBehaviour* behaviour = pass.Get(); behaviour && behaviour->IsActiveAndEnabled())
            behaviour->OnGui(gui);
    // Comes last, when the draw list holds both the canvases and the GUI passes.
    if (drawing) video->Present(BuildRenderFrame(*this), drawList);
}

}  // namespace engine
