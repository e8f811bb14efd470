#pragma once

#include "engine/present/PresentationDevices.hpp"

namespace engine {

// The SDL2 window with OpenGL drawing and the OpenAL sound device.
const PresentationDevices& DesktopDevices();

}  // namespace engine
