/*
 * Turns the raw events queued since the last frame into a state that stays fixed until the next
 * BeginFrame. Fingers persist between frames, while touches is rebuilt from them each time. A
 * second begin or end of the same finger waits in pending for a later frame, whereas keys, text
 * and scroll are used up at once.
 */
#include "engine/present/input/Input.hpp"

#include <set>

namespace engine {

void Input::BeginFrame() {
    // Fingers lifted last frame are gone now.
    std::erase_if(fingers, [](const auto& entry) {
        return entry.second.phase == TouchPhase::Ended ||
               entry.second.phase == TouchPhase::Canceled;
    });
    std::set<int> changed;  // fingers that began or ended this frame
    for (auto& [id, finger] : fingers) {
        finger.lastFramePosition = finger.position;
        finger.phase = TouchPhase::Stationary;
    }

    std::deque<PointerInput> later;
    std::set<int> deferred;
    for (const PointerInput& event : pending) {
        // Down and Up queued together give Began now and Ended next frame; a further Down waits
        // one more frame, until the ended finger has been erased.
        bool settled = changed.count(event.fingerId) && event.kind != PointerInput::Kind::Move;
        if (deferred.count(event.fingerId) || settled) {
            // Once one event waits, the finger's later ones must wait too, or a move could be
            // applied ahead of the lift before it.
            deferred.insert(event.fingerId);
            later.push_back(event);
            continue;
        }
        auto found = fingers.find(event.fingerId);
        switch (event.kind) {
            case PointerInput::Kind::Down:
                if (found == fingers.end()) {
                    fingers[event.fingerId] = {event.position, event.position, TouchPhase::Began};
                    changed.insert(event.fingerId);
                } else {
                    // A Down for a finger already on the screen counts as a move, so the touch
                    // does not begin twice.
                    found->second.position = event.position;
                    found->second.phase = TouchPhase::Moved;
                }
                break;
            case PointerInput::Kind::Move:
                if (found == fingers.end()) break;
                if (found->second.phase == TouchPhase::Ended) {
                    deferred.insert(event.fingerId);
                    later.push_back(event);
                    break;
                }
                found->second.position = event.position;
                // Began is kept through a move, so readers still see the touch start; only its
                // position changes.
                if (found->second.phase != TouchPhase::Began)
                    found->second.phase = TouchPhase::Moved;
                break;
            case PointerInput::Kind::Up:
            case PointerInput::Kind::Cancel:
                if (found == fingers.end()) break;
                found->second.position = event.position;
                found->second.phase =
                    event.kind == PointerInput::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.insert(event.fingerId);
                break;
        }
    }
    pending = std::move(later);

    touches.clear();
    for (const auto& [id, finger] : fingers) {
        // A new finger reports no movement, even if moves were merged into its first frame.
        Vec2 delta = finger.phase == TouchPhase::Began ? Vec2(0)
                                                       : finger.position - finger.lastFramePosition;
        touches.push_back({id, finger.phase, finger.position, delta});
    }

    pressed.reset();
    released.reset();
    // A key pressed and released between two frames sets both pressed and released, though held
    // ends up false; repeated downs change nothing.
    for (const KeyEvent& event : pendingKeys) {
        std::size_t k = std::size_t(event.key);
        if (event.down && !held[k]) {
            held[k] = true;
            pressed[k] = true;
        } else if (!event.down && held[k]) {
            held[k] = false;
            released[k] = true;
        }
    }
    pendingKeys.clear();
    typed = std::move(pendingText);
    // A moved-from string has unspecified contents, so it must be cleared before more text is
    // appended.
    pendingText.clear();
    scroll = pendingScroll;
    pendingScroll = 0;
}

// The pointer refers into touches, so it is good only until the next BeginFrame.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : touches)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

Vec2 Input::KeyboardAxis() const {
    Vec2 axis{0, 0};
    if (GetKey(Key::D) || GetKey(Key::Right)) axis.x += 1;
    if (GetKey(Key::A) || GetKey(Key::Left)) axis.x -= 1;
    if (GetKey(Key::W) || GetKey(Key::Up)) axis.y += 1;
    if (GetKey(Key::S) || GetKey(Key::Down)) axis.y -= 1;
    float length = glm::length(axis);
    // W and D give (1, 1), of length 1.41, which is scaled to about (0.71, 0.71); opposite keys
    // cancel to zero, which is not divided.
    return length > 1 ? axis / length : axis;
}

}  // namespace engine
