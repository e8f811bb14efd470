#pragma once

#include <memory>

#include "engine/present/audio/AudioBackend.hpp"

namespace engine {

class Log;

// Positional sound through OpenAL Soft; null when there is no sound device.
std::unique_ptr<AudioBackend> CreateOpenAlAudio(Log& log);

}  // namespace engine
