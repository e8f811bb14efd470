#pragma once

#include <functional>
#include <memory>

#include "engine/present/VideoBackend.hpp"
#include "engine/present/audio/AudioBackend.hpp"

namespace engine {

class Log;
class Presentation;
struct PresentationOptions;

// How a windowed presentation opens its window and sound device. The device back ends
// (engine_present_devices) supply the real ones; a program built without them runs headless
// only. Either call answers null when its device cannot be opened.
struct PresentationDevices {
    std::function<std::unique_ptr<VideoBackend>(const PresentationOptions&, Presentation&)>
        openVideo;
    std::function<std::unique_ptr<AudioBackend>(Log&)> openAudio;
};

}  // namespace engine
