/*
 * Builds a client world with the services the game expects, as they would be on one particular
 * phone. The constructor registers catalogue, storage, preferences, device and backend with the
 * world, and tests then drive it through Pump. State on disk depends only on `machine`, so a
 * second instance with the same path acts as a restart, and another path with another id as a
 * different phone.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/app/ProgramData.hpp"
#include "tests/netmanager/ShippedBackend.hpp"

namespace netmanager_test {

struct FixedDevice : engine::Device {
    explicit FixedDevice(std::string id) : id(std::move(id)) {}
    std::string DeviceId() override { return id; }
    std::string id;
};

// One start of the client with the shipped data on one phone: its preferences and protected
// storage under `machine`, its device id, and a backend client of the shipped backend.
struct ClientMachine {
    ClientMachine(const std::filesystem::path& machine, const std::string& deviceId) {
        // Static, so the program data is loaded once per test process and shared by later
        // instances.
        static const auto data = game::ProgramData::Load(
            std::filesystem::path(FH_SOURCE_DIR) / "data", game::ComponentSet::Client);
        engine::Assets::Of(world).SetCatalogue(data.catalogue);
        storage = std::make_shared<engine::ProtectedStorage>(machine / "protected");
        engine::ProtectedStorage::Use(world, storage);
        preferences =
            std::make_shared<engine::Preferences>(machine / "preferences.json", world.GetLog());
        engine::Preferences::Use(world, preferences);
        engine::Device::Use(world, std::make_shared<FixedDevice>(deviceId));
        backend::BackendClientOptions options;
        options.port = Shipped().process->Port();
        options.deviceId = deviceId;
        backend = std::make_unique<backend::BackendClient>(world, options);
        // Registers a plain pointer; `backend` keeps the ownership.
        game::BackendAccess::Use(world, backend.get());
    }
    // Members are destroyed in reverse order, so the backend client goes before the world.
    // Clearing the pointer first keeps the world from holding one to a dead client.
    ~ClientMachine() { game::BackendAccess::Use(world, nullptr); }

    bool Pump(const std::function<bool()>& done) { return PumpUntil(world, done); }
    bool LogHas(const std::string& text) { return world.GetLog().Contains(text); }

    // Must stay the first member: the others are set up with this world and have to be destroyed
    // before it.
    engine::World world{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
    std::shared_ptr<engine::ProtectedStorage> storage;
    std::shared_ptr<engine::Preferences> preferences;
    std::unique_ptr<backend::BackendClient> backend;
};

}  // namespace netmanager_test
