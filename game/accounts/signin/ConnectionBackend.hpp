#pragma once

#include <optional>

#include "backend/client/BackendUser.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"

namespace backend {
class BackendClient;
}

namespace game {

// The older sign-in screen's holder of the backend handles and the signed-in user, one set per
// world. The database root and the authentication service are both the world's backend client,
// taken when the holder's object wakes.
//   {"type": "ConnectionBackend"}
class ConnectionBackend : public engine::Component {
public:
    struct Values {
        backend::BackendClient* reference = nullptr;
        backend::BackendClient* AuthorizationPlayer = nullptr;
        std::optional<backend::BackendUser> User;
    };

    static Values& Of(engine::World& world) { return world.Statics<Values>(); }

protected:
    void Awake() override;
};

}  // namespace game
