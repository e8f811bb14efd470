#pragma once

#include "engine/core/Component.hpp"

namespace engine {

// Clips what is drawn under its element to the element's rectangle (a minimap's window onto a
// larger map image).
class Mask : public Component {};

}  // namespace engine
