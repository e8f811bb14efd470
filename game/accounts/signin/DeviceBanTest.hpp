#pragma once

#include <functional>

#include "backend/client/BackendError.hpp"
#include "backend/client/CallOwner.hpp"

namespace engine {
class World;
}

namespace game {

// The device-ban test of a sign-in: logs the phone's device id and reads its
// "blocked_devices" record once; banned exactly when it is a map holding "Blocked" true.
// `done` gets the answer, or the failure of the read.
class DeviceBanTest {
public:
    using Answer = std::function<void(bool blocked, const backend::BackendError* failure)>;

    static void Run(engine::World& world, backend::CallOwner owner, Answer done);
};

}  // namespace game
