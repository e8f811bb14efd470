/*
 * Checks that a device identifier is created once, stored under "device-id" and read back by later
 * device objects on the same storage, and that the stored text is replaced when it is not a valid
 * key. It also probes the accepted identifier lengths and characters, and shows how a World hands
 * back the device, preferences and storage registered on it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/platform/DesktopDevice.hpp"
#include "engine/platform/Preferences.hpp"
#include "tests/backend/BackendProcess.hpp"

namespace {

TEST(DesktopDeviceTest, MakesItsIdentifierOnceAndKeepsIt) {
    TempFolder folder;
    auto storage = std::make_shared<engine::ProtectedStorage>(folder.Path() / "secrets");
    // This device is a temporary, so the second one below has to get the same text from the shared
    // storage.
    std::string first = engine::DesktopDevice(storage).DeviceId();
    EXPECT_TRUE(engine::Device::IsValidId(first));
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(engine::DesktopDevice(storage).DeviceId(), first);
    EXPECT_EQ(storage->Read("device-id"), first);

    auto other = std::make_shared<engine::ProtectedStorage>(folder.Path() / "other");
    EXPECT_NE(engine::DesktopDevice(other).DeviceId(), first);

    // A damaged stored value is replaced by a new identifier that is kept from then on.
    ASSERT_TRUE(storage->Write("device-id", "../not a key"));
    // Two calls on one object plus a direct read show that the returned and the stored identifier
    // agree.
    engine::DesktopDevice repaired(storage);
    std::string renewed = repaired.DeviceId();
    EXPECT_TRUE(engine::Device::IsValidId(renewed));
    EXPECT_EQ(repaired.DeviceId(), renewed);
    EXPECT_EQ(storage->Read("device-id"), renewed);
}

TEST(DesktopDeviceTest, IdentifiersAreShortPlainKeys) {
    // The longest accepted length is 128: this string passes and the 129 characters below fail.
    EXPECT_TRUE(engine::Device::IsValidId(std::string(128, 'a')));
    for (std::string id : {std::string(), std::string(129, 'a'), std::string("a/b"),
                           std::string("a.b"), std::string("a b"), std::string("$id")}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(engine::Device::IsValidId(id));
    }
}

TEST(DesktopDeviceTest, AWorldFindsThePlatformPiecesItWasGiven) {
    struct FixedDevice : engine::Device {
        std::string DeviceId() override { return "fixed"; }
    };
    TempFolder folder;
    engine::World world(engine::World::Role::Client, {.name = "client", .logEcho = false});
    EXPECT_EQ(engine::Device::Of(world), nullptr);
    EXPECT_EQ(engine::Preferences::Of(world), nullptr);
    EXPECT_EQ(engine::ProtectedStorage::Of(world), nullptr);
    engine::Device::Use(world, std::make_shared<FixedDevice>());
    auto preferences =
        std::make_shared<engine::Preferences>(folder.Path() / "p.json", world.GetLog());
    engine::Preferences::Use(world, preferences);
    auto storage = std::make_shared<engine::ProtectedStorage>(folder.Path() / "s");
    engine::ProtectedStorage::Use(world, storage);
    // An ASSERT stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(engine::Device::Of(world), nullptr);
    EXPECT_EQ(engine::Device::Of(world)->DeviceId(), "fixed");
    EXPECT_EQ(engine::Preferences::Of(world), preferences.get());
    EXPECT_EQ(engine::ProtectedStorage::Of(world), storage.get());
}

}  // namespace
