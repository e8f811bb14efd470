#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

// What the UI tells a handler about one pointer (a finger or the emulated mouse).
// Positions are screen pixels, origin at the bottom-left, y up.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0};
    Vec2 delta{0};  // movement since the last event of this pointer
    Vec2 pressPosition{0};
    GameObject* pressTarget = nullptr;    // the element under the pointer when it went down
    GameObject* currentTarget = nullptr;  // the element under the pointer now
    bool dragging = false;
};

// Pointer events, found on the element under the pointer or the nearest parent that handles
// them. A component handles the events it names in `HandledPointerEvents`.
class PointerHandler {
public:
    enum Event : unsigned {
        Down = 1,
        Up = 2,
        Click = 4,
        BeginDrag = 8,
        Drag = 16,
        EndDrag = 32,
        Drop = 64,
    };

    virtual ~PointerHandler() = default;
    virtual unsigned HandledPointerEvents() const = 0;

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnDrop(const PointerEventData&) {}
};

}  // namespace engine
