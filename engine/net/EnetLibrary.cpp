#include "engine/net/EnetLibrary.hpp"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace engine {

void EnsureEnetInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) throw std::runtime_error("libenet failed to initialise");
        std::atexit(enet_deinitialize);
    });
}

}  // namespace engine
