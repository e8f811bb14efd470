#pragma once

#include <filesystem>

#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"

namespace engine::test {

// A drawing test's window on the test display: the real devices, no sound, the shipped data.
inline PresentationOptions DrawingWindow(const std::filesystem::path& data, int width = 1280,
                                         int height = 720) {
    PresentationOptions options;
    options.headless = false;
    options.devices = &DesktopDevices();
    options.width = width;
    options.height = height;
    options.audio = false;
    options.dataFolder = data;
    return options;
}

}  // namespace engine::test
