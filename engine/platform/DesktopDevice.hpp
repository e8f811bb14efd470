#pragma once

#include <memory>
#include <string>

#include "engine/platform/Device.hpp"
#include "engine/platform/ProtectedStorage.hpp"

namespace engine {

// The computer the client runs on. Its identifier is made at random on first use and kept in
// protected storage, so it stays the same across runs and reveals nothing about the machine.
class DesktopDevice : public Device {
public:
    explicit DesktopDevice(std::shared_ptr<ProtectedStorage> storage);

    std::string DeviceId() override;

private:
    static std::string NewId();

    std::shared_ptr<ProtectedStorage> storage;
    std::string id;
};

}  // namespace engine
