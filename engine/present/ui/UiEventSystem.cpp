/*
 * Flattens the active canvases into one list of screen rectangles in drawing order, and hit tests
 * by walking that list from its end. Process feeds the frame's touches to Began, Moved and Ended,
 * which share one Pointer record per finger: Began fills it with the press and drag targets, Moved
 * turns enough travel into a drag, and Ended removes it and sends the closing events. Keyboard
 * input goes to the focused field after the touches. Targets are kept as Refs and fetched again
 * before use, because handlers can run game code between two steps.
 */
#include "engine/present/ui/UiEventSystem.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Graphic.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Mask.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/ScrollList.hpp"
#include "engine/present/ui/Selectable.hpp"

namespace engine {

namespace {

// Accepts null so that callers can pass a search result or an emptied Ref straight in. The first
// enabled component whose mask has the event's bit wins, in component order.
PointerHandler* HandlerOn(GameObject* object, PointerHandler::Event event) {
    if (!object) return nullptr;
    for (const auto& c : object->Components()) {
        auto* handler = dynamic_cast<PointerHandler*>(c.get());
        if (handler && (handler->HandledPointerEvents() & event) && c->IsActiveAndEnabled())
            return handler;
    }
    return nullptr;
}

// An event bubbles from the touched object to its nearest ancestor that handles it, so a touch on
// a label inside a button reaches the button.
GameObject* FindHandlerUp(GameObject* start, PointerHandler::Event event) {
    for (GameObject* o = start; o; o = o->Parent())
        if (HandlerOn(o, event)) return o;
    return nullptr;
}

bool CatchesPointer(const GameObject& object) {
    for (const auto& c : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (graphic && graphic->CatchesPointer()) return true;
    }
    return false;
}

// `inherited`: the scale of the elements above.
void Visit(GameObject& object, const Rect& parentRect, Rect clip, float scale, Vec2 inherited,
           std::vector<UiNode>& out) {
    // Returning here drops the whole subtree, so children of an inactive object are neither drawn
    // nor hit.
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && !canvas->Enabled()) return;
    auto* rectTransform = object.GetComponent<RectTransform>();
    // Rectangles stay in canvas units on the way down, and an object without a RectTransform hands
    // its parent's rectangle on unchanged.
    Rect rect = rectTransform ? rectTransform->RectIn(parentRect, inherited) : parentRect;
    // With a scale of 2, {10, 20, 100, 50} in canvas units becomes {20, 40, 200, 100} in pixels.
    Rect screen{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
    UiNode node{&object, screen, clip, scale};
    if (rectTransform) {
        node.rotation = rectTransform->Rotation();
        node.pivot = screen.Min() + rectTransform->pivot * screen.Size();
        // Multiplied in after this object's own rectangle was computed, so its scale reaches only
        // its descendants through `inherited`.
        inherited *= rectTransform->Scale();
    }
    // Added before the children, which therefore draw above their parent and are hit first.
    out.push_back(node);
    // The node already holds the outer clip, so a list or mask narrows the clip of its descendants
    // and not its own.
    if (auto* list = object.GetComponent<ScrollList>(); list && list->Enabled())
        clip = clip.Intersect(screen);
    if (auto* mask = object.GetComponent<Mask>(); mask && mask->Enabled())
        clip = clip.Intersect(screen);
    // Children get `rect`, not `screen`: the canvas scale is applied once per node, and passing
    // pixels would apply it again at each level.
    for (GameObject* child : object.GetTransform().Children())
        Visit(*child, rect, clip, scale, inherited, out);
}

}  // namespace

void UiEventSystem::AddCanvas(Canvas& canvas) {
    // A canvas added twice would be collected twice, with all its nodes doubled.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end())
        canvases.push_back(&canvas);
}

void UiEventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases, &canvas);
}

std::vector<UiNode> UiEventSystem::Collect() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : canvases)
        if (canvas->IsRoot() && canvas->IsActiveAndEnabled()) roots.push_back(canvas);
    // Equal sorting orders fall back to the object id, so the stacking does not depend on the
    // order in which canvases were added.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetGameObject().Id() < b->GetGameObject().Id();
    });
    std::vector<UiNode> nodes;
    for (Canvas* canvas : roots) {
        float scale = canvas->ScaleFactor();
        Rect units = canvas->CanvasUnitsRect();
        Rect screen{0, 0, units.width * scale, units.height * scale};
        GameObject& root = canvas->GetGameObject();
        // The root's rectangle comes from its canvas and not from a parent, so it is added here
        // and only its children go through Visit.
        nodes.push_back({&root, screen, screen, scale});
        for (GameObject* child : root.GetTransform().Children())
            Visit(*child, units, screen, scale, Vec2(1, 1), nodes);
    }
    return nodes;
}

std::vector<GameObject*> UiEventSystem::RaycastAll(Vec2 point) const {
    std::vector<UiNode> nodes = Collect();
    std::vector<GameObject*> hits;
    // Reverse drawing order gives the topmost element first. The point must also lie in the clip,
    // or a row scrolled out of its list would still be hit.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->rect.Contains(point) && it->clip.Contains(point) && CatchesPointer(*it->object))
            hits.push_back(it->object);
    return hits;
}

// Each call collects the whole UI anew, so the answer reflects changes made by handlers earlier in
// the same frame.
GameObject* UiEventSystem::HitTest(Vec2 point) const {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front();
}

bool UiEventSystem::TouchStartedOverUi(int fingerId) const {
    auto found = startedOverUi.find(fingerId);
    return found != startedOverUi.end() && found->second;
}

void UiEventSystem::SetSelected(GameObject* object) {
    selected = object;
}

void UiEventSystem::Focus(InputField* field) {
    InputField* old = focused.Get();
    // The new field is stored before the old one is deactivated. If the old one then calls
    // Unfocus, it no longer matches and the new focus survives.
    focused = field;
    if (old && old != field) old->DeactivateInputField();
}

void UiEventSystem::Unfocus(InputField* field) {
    if (focused.Get() == field) focused = nullptr;
}

PointerEventData UiEventSystem::EventFor(const Touch& touch, const Pointer& pointer) const {
    PointerEventData event;
    event.pointerId = touch.fingerId;
    event.position = touch.position;
    // Movement since the last handled touch event: from (100, 50) to (104, 47) gives (4, -3).
    // Callers must update lastPosition only after building their events.
    event.delta = touch.position - pointer.lastPosition;
    event.pressPosition = pointer.pressPosition;
    event.pressTarget = pointer.rawPress.Get();
    event.dragging = pointer.dragging;
    return event;
}

void UiEventSystem::Process(const Input& input) {
    for (const Touch& touch : input.Touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                Began(touch);
                break;
            case TouchPhase::Moved:
                Moved(touch);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Ended(touch);
                break;
        }
    }
    // Read after the touches, so text typed in the frame of a tap goes to the field that the tap
    // left focused. Text precedes Enter so that it is part of what is submitted.
    if (InputField* field = focused.Get()) {
        if (!input.TypedText().empty()) field->Type(input.TypedText());
        if (input.GetKeyDown(Key::Backspace)) field->Backspace();
        if (input.GetKeyDown(Key::Enter)) field->Submit();
    }
}

void UiEventSystem::Began(const Touch& touch) {
    Pointer& pointer = pointers[touch.fingerId];
    // Finger ids are reused, so anything left from an earlier touch is cleared first.
    pointer = {};
    GameObject* hit = HitTest(touch.position);
    startedOverUi[touch.fingerId] = hit != nullptr;
    pointer.rawPress = hit;
    pointer.pressPosition = touch.position;
    pointer.lastPosition = touch.position;
    pointer.eligibleForClick = true;

    // A selectable that is not interactable is passed over and the climb goes on to its ancestors.
    GameObject* selectable = nullptr;
    for (GameObject* o = hit; o && !selectable; o = o->Parent())
        if (auto* s = o->GetComponent<Selectable>(); s && s->IsInteractable()) selectable = o;
    // A press anywhere but on the focused field ends its editing; a press on the field or its
    // children keeps it.
    if (InputField* field = focused.Get();
        field && (!selectable || selectable != &field->GetGameObject()))
        field->DeactivateInputField();
    // Null when nothing selectable was hit, so a press on empty space clears the selection.
    selected = selectable;

    GameObject* press = FindHandlerUp(hit, PointerHandler::Down);
    // An object that handles only clicks still becomes the press target, which Ended needs for the
    // click. It gets no Down event, since HandlerOn finds no handler for one.
    if (!press) press = FindHandlerUp(hit, PointerHandler::Click);
    pointer.press = press;
    pointer.drag = FindHandlerUp(hit, PointerHandler::Drag);
    PointerEventData event = EventFor(touch, pointer);
    event.currentTarget = hit;
    if (auto* handler = HandlerOn(press, PointerHandler::Down)) handler->OnPointerDown(event);
}

void UiEventSystem::Moved(const Touch& touch) {
    auto found = pointers.find(touch.fingerId);
    if (found == pointers.end()) return;
    Pointer& pointer = found->second;
    GameObject* drag = pointer.drag.Get();
    // Distance is measured from the press position, so slow movement adds up: with a threshold of
    // 10, steps of 4 pixels along a line start the drag at the third, at 12.
    if (drag && !pointer.dragging &&
        glm::length(touch.position - pointer.pressPosition) >= dragThreshold) {
        pointer.dragging = true;
        PointerEventData event = EventFor(touch, pointer);
        event.currentTarget = HitTest(touch.position);
        if (auto* handler = HandlerOn(drag, PointerHandler::BeginDrag)) handler->OnBeginDrag(event);
        // A drag taken by another object (a list scrolled from one of its buttons) cancels
        // the press.
        if (GameObject* press = pointer.press.Get(); press && press != drag) {
            if (auto* handler = HandlerOn(press, PointerHandler::Up)) handler->OnPointerUp(event);
            pointer.press = nullptr;
            pointer.eligibleForClick = false;
        }
    }
    // Fetched again because the handlers above may have destroyed the object. The move that begins
    // a drag also delivers its first OnDrag.
    if (pointer.dragging && (drag = pointer.drag.Get())) {
        PointerEventData event = EventFor(touch, pointer);
        event.currentTarget = HitTest(touch.position);
        if (auto* handler = HandlerOn(drag, PointerHandler::Drag)) handler->OnDrag(event);
    }
    pointer.lastPosition = touch.position;
}

void UiEventSystem::Ended(const Touch& touch) {
    auto found = pointers.find(touch.fingerId);
    if (found == pointers.end()) return;
    // Copied and erased before any handler runs, so the finger's record is already gone whatever a
    // handler does.
    Pointer pointer = found->second;
    pointers.erase(found);
    GameObject* current = HitTest(touch.position);
    PointerEventData event = EventFor(touch, pointer);
    event.currentTarget = current;

    GameObject* press = pointer.press.Get();
    if (auto* handler = HandlerOn(press, PointerHandler::Up)) handler->OnPointerUp(event);
    // A click needs the finger to lift over the object it pressed: the nearest click handler under
    // it must be the press target. A canceled touch still gets Up and EndDrag, but no click or
    // drop.
    if (touch.phase == TouchPhase::Ended && pointer.eligibleForClick && press &&
        FindHandlerUp(current, PointerHandler::Click) == press)
        if (auto* handler = HandlerOn(press, PointerHandler::Click)) handler->OnPointerClick(event);
    if (pointer.dragging) {
        if (touch.phase == TouchPhase::Ended)
            if (auto* handler =
                    HandlerOn(FindHandlerUp(current, PointerHandler::Drop), PointerHandler::Drop))
                handler->OnDrop(event);
        if (auto* handler = HandlerOn(pointer.drag.Get(), PointerHandler::EndDrag))
            handler->OnEndDrag(event);
    }
}

}  // namespace engine
