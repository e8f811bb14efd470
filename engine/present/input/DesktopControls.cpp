/*
 * Replays the window's queued keyboard and mouse events as finger touches pushed into Input, which
 * game code sees after its BeginFrame. Flush keeps the order of arrival, because a look mode
 * toggle changes how the mouse events after it are read. The flags and heldKeys remember across
 * frames which fingers are down, so a finger is lifted only if it was put down here.
 */
#include "engine/present/input/DesktopControls.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/RectTransform.hpp"

namespace engine {

// Looks the object up by name on each call; the result is empty when there is no such object or it
// has no RectTransform.
std::optional<Vec2> DesktopControls::ButtonCentre(Presentation& presentation,
                                                  const std::string& name) const {
    GameObject* object = presentation.GetWorld().FindObject(name);
    auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->ScreenRect().Center();
}

void DesktopControls::Flush(Presentation& presentation) {
    Input& input = presentation.GetInput();
    const Screen& screen = presentation.GetScreen();
    Vec2 anchor = lookAnchor.value_or(Vec2(float(screen.Width()) / 2, float(screen.Height()) / 2));
    for (const Event& event : events) {
        switch (event.kind) {
            case Kind::Key: {
                if (event.key == lookToggle && event.down) {
                    look = !look;
                    // Leaving look mode has to lift its fingers here, since later mouse events go
                    // to the mouse finger and would not end them.
                    if (!look && lookActive) input.TouchUp(kLookFinger, lookPosition);
                    if (!look && hitDown) input.TouchUp(kHitFinger, lookPosition);
                    lookActive = hitDown = false;
                    break;
                }
                auto bound = bindings.find(event.key);
                if (bound == bindings.end()) break;
                auto held = heldKeys.find(event.key);
                // A repeated down for a key already held matches neither branch, so the button is
                // pressed once.
                if (event.down && held == heldKeys.end()) {
                    if (auto centre = ButtonCentre(presentation, bound->second)) {
                        // Each key gets its own finger above the fixed ones, so several can be
                        // held together: Space is key 8, giving finger 118.
                        int finger = kFirstKeyFinger + int(event.key);
                        heldKeys[event.key] = finger;
                        input.TouchDown(finger, *centre);
                    }
                } else if (!event.down && held != heldKeys.end()) {
                    auto centre = ButtonCentre(presentation, bound->second);
                    // The finger must be lifted even if the button has vanished; the corner point
                    // then stands in for its centre.
                    input.TouchUp(held->second, centre.value_or(Vec2(0)));
                    heldKeys.erase(held);
                }
                break;
            }
            case Kind::Button:
                if (look) {
                    if (event.down && !hitDown) {
                        if (auto centre = ButtonCentre(presentation, hitButton)) {
                            input.TouchDown(kHitFinger, *centre);
                            hitDown = true;
                        }
                    } else if (!event.down && hitDown) {
                        input.TouchUp(kHitFinger,
                                      ButtonCentre(presentation, hitButton).value_or(Vec2(0)));
                        hitDown = false;
                    }
                } else if (event.down != mouseDown) {
                    mouseDown = event.down;
                    if (event.down)
                        input.TouchDown(kMouseFinger, event.position);
                    else
                        input.TouchUp(kMouseFinger, event.position);
                }
                break;
            case Kind::Motion:
                if (look) {
                    if (!lookActive) {
                        lookActive = true;
                        lookPosition = anchor;
                        // The finger goes down at the anchor before any movement is added, then
                        // stays down until look mode is left.
                        input.TouchDown(kLookFinger, lookPosition);
                    }
                    lookPosition += event.relative;
                    input.TouchMove(kLookFinger, lookPosition);
                } else if (mouseDown) {
                    input.TouchMove(kMouseFinger, event.position);
                }
                break;
        }
    }
    events.clear();
}

}  // namespace engine
