#include "engine/platform/DesktopDevice.hpp"

#include <algorithm>
#include <fstream>
#include <random>
#include <vector>

namespace engine {

namespace {
constexpr const char* kIdName = "device-id";
constexpr int kIdBytes = 16;
}  // namespace

DesktopDevice::DesktopDevice(std::shared_ptr<ProtectedStorage> storage,
                             std::filesystem::path powerSupplies)
    : storage(std::move(storage)), powerSupplies(std::move(powerSupplies)) {}

float DesktopDevice::BatteryLevel() {
    std::error_code error;
    std::vector<std::filesystem::path> supplies;
    for (const auto& entry : std::filesystem::directory_iterator(powerSupplies, error))
        supplies.push_back(entry.path());
    std::sort(supplies.begin(), supplies.end());
    for (const auto& supply : supplies) {
        std::string type;
        if (!(std::ifstream(supply / "type") >> type) || type != "Battery") continue;
        int percent = -1;
        if (!(std::ifstream(supply / "capacity") >> percent) || percent < 0 || percent > 100)
            return -1;
        return static_cast<float>(percent) / 100.0f;
    }
    return -1;
}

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
