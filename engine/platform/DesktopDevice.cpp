#include "engine/platform/DesktopDevice.hpp"

#include <random>

namespace engine {

namespace {
constexpr const char* kIdName = "device-id";
constexpr int kIdBytes = 16;
}  // namespace

DesktopDevice::DesktopDevice(std::shared_ptr<ProtectedStorage> storage)
    : storage(std::move(storage)) {}

std::string DesktopDevice::NewId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string text;
    for (int i = 0; i < kIdBytes; ++i) {
        auto byte = static_cast<unsigned>(source()) & 0xffu;
        text += kHex[byte >> 4];
        text += kHex[byte & 0xfu];
    }
    return text;
}

std::string DesktopDevice::DeviceId() {
    if (!id.empty()) return id;
    if (auto stored = storage->Read(kIdName); stored && IsValidId(*stored)) return id = *stored;
    // First run, or a damaged value: a new identifier. If it cannot be kept, it still holds for
    // this run.
    id = NewId();
    storage->Write(kIdName, id);
    return id;
}

}  // namespace engine
