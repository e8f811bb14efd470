#pragma once

#include "engine/present/render/RenderFrame.hpp"

namespace engine {

class Presentation;

// Gathers what the world's enabled cameras, lights and renderers draw this frame.
RenderFrame BuildRenderFrame(Presentation& presentation);
// Puts the main camera where the winning follow view wants it.
void ApplyFollowViews(Presentation& presentation);

}  // namespace engine
