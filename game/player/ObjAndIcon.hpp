#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace game {

// One revival point shown on a death panel.
struct ObjAndIcon {
    engine::Vec3 pointPosition{0};
    engine::Ref<engine::GameObject> icon;  // on the panel's map
    engine::Ref<engine::Toggle> checkmark;
    bool isOnCoolDown = false;
    std::int32_t coolDownTime = 0;
    std::uint32_t sbNetId = 0;
};

}  // namespace game
