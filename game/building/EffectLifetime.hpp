#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace game {

// A one-shot effect's object (a block's destruction effect): it goes once its particles and
// sound are over.
class EffectLifetime : public engine::Component {
public:
    // Authored field: "seconds".
    void Configure(const engine::FieldReader& fields) override;

    float seconds = 2;

protected:
    void Start() override;

private:
    engine::Routine GoAfter();
};

}  // namespace game
