#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The countdown on a revival point's toggle while its bag cools down. The toggle template is
// authored covered and not interactable; the countdown uncovers it when it reaches 0.
class SleepingBagToggleCoolDownScript : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    // Shows "<cdTime>s", one second less each second, and unlocks the toggle at 0.
    void StartCountdown(std::int32_t cdTime);
    // Uncovers the toggle and makes it choosable at once (a free bag).
    void Unlock();

    engine::Ref<engine::GameObject> blockPanel;
    engine::Ref<engine::Text> CDtimeText;

protected:
    void Awake() override;

private:
    engine::Routine Countdown(std::int32_t cdTime);

    std::string blockPanelPath, textPath;
};

}  // namespace game
