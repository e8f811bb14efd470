#pragma once

#include <filesystem>

namespace engine {

class Input;
class Screen;
struct RenderFrame;
struct UiDrawList;

// Window, drawing and platform input. The null back end (no window, no GPU) does nothing and
// asks for no frames, so headless clients skip gathering what would be drawn.
class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    // Start of a frame: platform events become input; window size changes reach the screen.
    virtual void PollInput(Input&, Screen&) {}
    virtual bool WantsFrames() const { return false; }
    virtual void Present(const RenderFrame&, const UiDrawList&) {}
    // Writes the last presented frame as a PNG; false when there is none or it cannot write.
    virtual bool SaveScreenshot(const std::filesystem::path&) { return false; }
    // The screen's resolution, full-screen flag or vertical sync changed.
    virtual void Apply(const Screen&) {}
};

}  // namespace engine
