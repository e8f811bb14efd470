#pragma once

#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

// The sign-in screens' error line: the text goes into the holder's text, the holder shows, and
// 4 s later it hides. Every message starts its own timer, run by `owner`.
class TimedMessage {
public:
    static constexpr double kSeconds = 4;

    static void Show(engine::Component& owner, engine::GameObject* holder, const std::string& text);

private:
    static engine::Routine HideLater(engine::Ref<engine::GameObject> holder);
};

}  // namespace game
