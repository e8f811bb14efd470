/*
 * Asks the backend once whether this phone is blocked and hands the answer to a callback. A
 * missing device, an invalid id or a missing client ends the test before the read, and the
 * callback then runs before Run returns.
 */
#include "game/accounts/signin/DeviceBanTest.hpp"

#include "backend/client/BackendClient.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Device.hpp"
#include "game/accounts/BackendAccess.hpp"

namespace game {

void DeviceBanTest::Run(engine::World& world, backend::CallOwner owner, Answer done) {
    engine::Device* device = engine::Device::Of(world);
    const std::string deviceId = device ? device->DeviceId() : std::string();
    world.GetLog().Info("Device id: " + deviceId);
    backend::BackendClient* client = BackendAccess::Get(world);
    if (!engine::Device::IsValidId(deviceId) || !client) {
        // Lives on this stack frame, so the callback may use the pointer only during the call.
        const backend::BackendError failure{backend::BackendError::kInvalidResponse, "no device id",
                                            0};
        return done(false, &failure);
    }
    client->Get("blocked_devices/" + deviceId, std::move(owner),
                [done](const backend::BackendResult<backend::DataSnapshot>& result) {
                    if (!result.Ok()) return done(false, &*result.error);
                    const nlohmann::json& record = result.value.value;
                    // The contains test must come before the indexing, because a const JSON object
                    // may not be indexed by a missing key. The text "true" or the number 1 is no
                    // ban.
                    done(result.value.exists && record.is_object() && record.contains("Blocked") &&
                             record["Blocked"] == true,
                         nullptr);
                });
}

}  // namespace game
