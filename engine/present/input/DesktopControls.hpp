#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/present/input/Key.hpp"

namespace engine {

class Presentation;

// Keyboard and mouse play on a desktop, mapped onto the touch controls so that game code sees
// only touches: the mouse is a finger; in look mode (toggled by `lookToggle`) mouse movement
// drags a finger from `lookAnchor` (keep that point free of UI) and a click holds the hit
// button; bound keys hold a finger on their button; WASD reaches the joystick through
// Input::KeyboardAxis.
class DesktopControls {
public:
    static constexpr int kMouseFinger = 100;
    static constexpr int kLookFinger = 101;
    static constexpr int kHitFinger = 102;
    static constexpr int kFirstKeyFinger = 110;

    Key lookToggle = Key::Tab;
    std::string hitButton = "Hit";
    std::optional<Vec2> lookAnchor;  // screen point; the screen's centre when unset

    // Holding `key` holds a finger on the object named `button`.
    void BindKey(Key key, std::string button) { bindings[key] = std::move(button); }
    bool LookMode() const { return look; }

    // From the window back end; positions are screen pixels, origin bottom-left, y up.
    void MouseButton(bool down, Vec2 position) { events.push_back({Kind::Button, down, position}); }
    void MouseMotion(Vec2 position, Vec2 relative) {
        events.push_back({Kind::Motion, false, position, relative});
    }
    void KeyChanged(Key key, bool down) { events.push_back({Kind::Key, down, {}, {}, key}); }

    // Turns the frame's desktop events into touches.
    void Flush(Presentation& presentation);

private:
    enum class Kind { Button, Motion, Key };
    struct Event {
        Kind kind;
        bool down = false;
        Vec2 position{0};
        Vec2 relative{0};
        Key key = Key::Count;
    };

    std::optional<Vec2> ButtonCentre(Presentation& presentation, const std::string& name) const;

    std::vector<Event> events;
    std::map<Key, std::string> bindings;
    std::map<Key, int> heldKeys;
    bool look = false;
    bool mouseDown = false;
    bool lookActive = false;
    bool hitDown = false;
    Vec2 lookPosition{0};
};

}  // namespace engine
