#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace game {

// Client: a loot box's broken form. It goes once the box is streamed again (it returned) or
// once the camera is farther from it than the streaming reach, so broken forms never pile up.
class BrokenLootBox : public engine::Component {
public:
    // The players' streaming reach (the radius of the player object's trigger).
    static constexpr float StreamingReach = 120;

    std::uint32_t boxNetId = 0;

protected:
    void Start() override;

private:
    // Looked at once a second: the test walks the streamed copies.
    engine::Routine Watch();
    bool Done();
};

}  // namespace game
