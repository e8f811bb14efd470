#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
}

namespace game {

class Indicators;

// One vital's fill bar on the owner's canvas, drawn from the fill its Indicators keeps.
class IndicatorBar : public engine::Component {
public:
    enum class Vital { Health, Food, Water };

    Vital vital = Vital::Health;
    engine::Ref<Indicators> indicators;
    engine::Ref<engine::Image> fill;

protected:
    void Update() override;
};

}  // namespace game
