#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace game {

// On an effect object: destroys the object LifeSeconds after it starts.
class AutoDestroy : public engine::Component {
public:
    static constexpr double LifeSeconds = 2.5;

protected:
    void Start() override;

private:
    engine::Routine DestroyLater();
};

}  // namespace game
