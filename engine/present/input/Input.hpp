#pragma once

#include <bitset>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/present/input/Key.hpp"
#include "engine/present/input/Touch.hpp"

namespace engine {

// A world's input for the current frame: touches, keys, typed text. Back ends (SDL, or a test
// or bot driving the client) push raw events; each frame begins by turning them into the
// frame's state. A finger changes phase at most once a frame, so a tap that goes down and up
// between two frames is still seen as began, then ended.
class Input {
public:
    struct PointerInput {
        enum class Kind { Down, Move, Up, Cancel };
        Kind kind;
        int fingerId;
        Vec2 position;
    };

    void PushPointer(PointerInput event) { pending.push_back(event); }
    void PushKey(Key key, bool down) { pendingKeys.push_back({key, down}); }
    void PushText(const std::string& typed) { pendingText += typed; }
    void PushScroll(float amount) { pendingScroll += amount; }
    void RequestQuit() { quitRequested = true; }

    // Convenience for tests and bots: a finger's whole gesture.
    void TouchDown(int finger, Vec2 at) { PushPointer({PointerInput::Kind::Down, finger, at}); }
    void TouchMove(int finger, Vec2 to) { PushPointer({PointerInput::Kind::Move, finger, to}); }
    void TouchUp(int finger, Vec2 at) { PushPointer({PointerInput::Kind::Up, finger, at}); }

    void BeginFrame();

    const std::vector<Touch>& Touches() const { return touches; }
    int TouchCount() const { return int(touches.size()); }
    const Touch* FindTouch(int fingerId) const;

    bool GetKey(Key key) const { return held[std::size_t(key)]; }
    bool GetKeyDown(Key key) const { return pressed[std::size_t(key)]; }
    bool GetKeyUp(Key key) const { return released[std::size_t(key)]; }
    const std::string& TypedText() const { return typed; }
    float ScrollDelta() const { return scroll; }
    // WASD and the arrow keys as a joystick value, each axis -1..1.
    Vec2 KeyboardAxis() const;
    bool QuitRequested() const { return quitRequested; }

private:
    struct Finger {
        Vec2 position{0};
        Vec2 lastFramePosition{0};
        TouchPhase phase = TouchPhase::Began;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };

    std::deque<PointerInput> pending;
    std::vector<KeyEvent> pendingKeys;
    std::string pendingText;
    float pendingScroll = 0;

    std::map<int, Finger> fingers;
    std::vector<Touch> touches;
    std::bitset<std::size_t(Key::Count)> held, pressed, released;
    std::string typed;
    float scroll = 0;
    bool quitRequested = false;
};

}  // namespace engine
