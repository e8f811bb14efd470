#include "engine/present/gl/SdlVideo.hpp"

#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

std::unique_ptr<VideoBackend> CreateSdlVideo(const PresentationOptions&,
                                             Presentation& presentation) {
    presentation.GetWorld().GetLog().Error("window back end not built yet");
    return nullptr;
}

}  // namespace engine
