/*
 * Checks identifiers and keeps a world's device in its statics; Of hands out a bare pointer that
 * owns nothing, so it must not be kept across another Use.
 */
#include "engine/platform/Device.hpp"

#include "engine/core/World.hpp"

namespace engine {

namespace {
constexpr std::size_t kMaxIdLength = 128;

struct InstalledDevice {
    std::shared_ptr<Device> device;
};
}  // namespace

bool Device::IsValidId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    for (char c : id) {
        // Explicit ASCII ranges keep the answer independent of the locale.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void Device::Use(World& world, std::shared_ptr<Device> device) {
    world.Statics<InstalledDevice>().device = std::move(device);
}

Device* Device::Of(World& world) {
    return world.Statics<InstalledDevice>().device.get();
}

}  // namespace engine
