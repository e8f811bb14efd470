#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace game {

// Removes a world item from the server's world a fixed time after it appeared.
class AutoDespawnItem : public engine::Component {
public:
    int minutesToDespawn = 15;

    // Authored field: "minutesToDespawn".
    void Configure(const engine::FieldReader& fields) override;

protected:
    void Start() override;

private:
    engine::Routine Despawn();
};

}  // namespace game
