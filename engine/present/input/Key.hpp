#pragma once

namespace engine {

// The keys that desktop play and text entry use.
enum class Key {
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Backspace,
    Escape,
    Tab,
    LeftShift,
    LeftControl,
    E,
    F,
    G,
    Q,
    R,
    C,
    I,
    M,
    B,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Count,
};

}  // namespace engine
