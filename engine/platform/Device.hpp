#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

// What the game asks of the phone or computer it runs on. The program installs one per world;
// tests install a fake.
class Device {
public:
    virtual ~Device() = default;

    // This installation's identifier: the same on every run, a valid backend key.
    virtual std::string DeviceId() = 0;

    // Letters, digits, '-' and '_', 1 to 128 bytes.
    static bool IsValidId(std::string_view id);

    static void Use(World& world, std::shared_ptr<Device> device);
    // Null until the program installs one.
    static Device* Of(World& world);
};

}  // namespace engine
