#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace game {

// Removes its own object after a while. It lives on the object it removes, so the removal
// happens even when whatever made the object is gone first.
class TimedRemoval : public engine::Component {
public:
    void RemoveAfter(double seconds);

private:
    engine::Routine Wait(double seconds);
};

}  // namespace game
