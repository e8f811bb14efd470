#pragma once

#include <map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/input/Touch.hpp"
#include "engine/present/ui/PointerHandler.hpp"
#include "engine/present/ui/UiNode.hpp"

namespace engine {

class Canvas;
class GameObject;
class Input;
class InputField;

// A world's UI: its canvases in drawing order, hit tests ("which element is under this point")
// and the routing of touches to pointer handlers, the selected element and the focused field.
// Touches reach the UI before the frame's components run, so world input can ask whether a
// touch started on the UI.
class UiEventSystem {
public:
    float dragThreshold = 10;  // pixels a pointer moves before a drag begins

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Every visible object under an enabled canvas, in drawing order (later is on top).
    std::vector<UiNode> Collect() const;
    // Elements that catch the pointer at a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
    GameObject* HitTest(Vec2 screenPoint) const;
    bool IsPointerOverUi(Vec2 screenPoint) const { return HitTest(screenPoint) != nullptr; }
    // Whether the finger's touch began over the UI (false for unknown fingers).
    bool TouchStartedOverUi(int fingerId) const;

    GameObject* CurrentSelected() const { return selected.Get(); }
    void SetSelected(GameObject* object);
    InputField* FocusedField() const { return focused.Get(); }

    // Runs the frame's touches and typing through the UI.
    void Process(const Input& input);

    // Called by input fields.
    void Focus(InputField* field);
    void Unfocus(InputField* field);

private:
    struct Pointer {
        Ref<GameObject> rawPress;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Vec2 pressPosition{0};
        Vec2 lastPosition{0};
        bool dragging = false;
        bool eligibleForClick = false;
    };

    void Began(const Touch& touch);
    void Moved(const Touch& touch);
    void Ended(const Touch& touch);
    PointerEventData EventFor(const Touch& touch, const Pointer& pointer) const;

    std::vector<Canvas*> canvases;
    std::map<int, Pointer> pointers;
    std::map<int, bool> startedOverUi;  // by finger, kept after the finger lifts
    Ref<GameObject> selected;
    Ref<InputField> focused;
};

}  // namespace engine
