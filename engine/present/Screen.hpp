#pragma once

#include <functional>

namespace engine {

// The client's screen: size in pixels, full-screen flag and frame settings. Without a window it
// keeps the values it is given, so settings code runs the same headless.
class Screen {
public:
    int Width() const { return width; }
    int Height() const { return height; }
    bool FullScreen() const { return fullScreen; }
    // The size of the display itself (the native resolution).
    int NativeWidth() const { return nativeWidth; }
    int NativeHeight() const { return nativeHeight; }

    void SetResolution(int w, int h, bool full);
    // 0: no vertical sync; 1: wait for every vertical blank.
    int VSyncCount() const { return vSyncCount; }
    void SetVSyncCount(int value);
    // Frames per second the main loop aims for; -1 for as fast as it can.
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int value) { targetFrameRate = value; }

    // Back ends: a window that changed size, and where resolution requests go.
    void SetWindowSize(int w, int h) { width = w, height = h; }
    void SetNativeSize(int w, int h) { nativeWidth = w, nativeHeight = h; }
    void SetApply(std::function<void(const Screen&)> apply) { this->apply = std::move(apply); }

private:
    int width = 1280, height = 720;
    int nativeWidth = 1280, nativeHeight = 720;
    bool fullScreen = false;
    int vSyncCount = 1;
    int targetFrameRate = -1;
    std::function<void(const Screen&)> apply;
};

}  // namespace engine
