#pragma once

#include <memory>

#include "engine/present/VideoBackend.hpp"

namespace engine {

class Presentation;
struct PresentationOptions;

// The real window: SDL2 with an OpenGL 3.3 core context, the scene renderer and the UI drawn
// with Dear ImGui. Null (with a log line) when no window can be opened.
std::unique_ptr<VideoBackend> CreateSdlVideo(const PresentationOptions& options,
                                             Presentation& presentation);

}  // namespace engine
