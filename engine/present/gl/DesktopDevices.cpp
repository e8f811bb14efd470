/*
 * Bundles the SDL window and OpenAL sound factories into one table, built on first call and shared
 * by reference afterwards.
 */
#include "engine/present/gl/DesktopDevices.hpp"

#include "engine/present/gl/OpenAlAudio.hpp"
#include "engine/present/gl/SdlVideo.hpp"

namespace engine {

const PresentationDevices& DesktopDevices() {
    static const PresentationDevices devices{.openVideo = CreateSdlVideo,
                                             .openAudio = CreateOpenAlAudio};
    return devices;
}

}  // namespace engine
