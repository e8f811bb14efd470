#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Device.hpp"
#include "engine/platform/ProtectedStorage.hpp"

namespace engine {

// The computer the client runs on. Its identifier is made at random on first use and kept in
// protected storage, so it stays the same across runs and reveals nothing about the machine.
class DesktopDevice : public Device {
public:
    // `powerSupplies` is the kernel's power-supply class, where a laptop lists its battery.
    explicit DesktopDevice(std::shared_ptr<ProtectedStorage> storage,
                           std::filesystem::path powerSupplies = "/sys/class/power_supply");

    std::string DeviceId() override;
    // The first battery's capacity; -1 without one (a desktop) or when it cannot be read.
    float BatteryLevel() override;

private:
    static std::string NewId();

    std::shared_ptr<ProtectedStorage> storage;
    std::filesystem::path powerSupplies;
    std::string id;
};

}  // namespace engine
