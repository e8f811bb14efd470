/*
 * Watches touches inside a panel and sets a fixed tilt on a target object when the finger moves.
 * Awake resolves the paths that Configure read, so the fields must be in place before it runs.
 * Update then works on phones alone and does nothing without a panel.
 */
#include "game/items/inventory/MoveTarget.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/RectTransform.hpp"

namespace game {

void MoveTarget::Configure(const engine::FieldReader& fields) {
    fields.Read("panel", panelPath);
    fields.Read("target", targetPath);
}

void MoveTarget::Awake() {
    engine::World& world = GetWorld();
    if (engine::GameObject* found = panelPath.empty() ? nullptr : world.FindObject(panelPath))
        panel = found->GetComponent<engine::RectTransform>();
    if (!targetPath.empty()) target = world.FindObject(targetPath);
}

void MoveTarget::Update() {
    const engine::RectTransform* area = panel.Get();
    if (!area || GetWorld().ServerActive()) return;
    const engine::Rect rect = area->ScreenRect();
    for (const engine::Touch& touch : engine::Presentation::Of(GetWorld()).GetInput().Touches()) {
        // A touch outside the panel is skipped in every phase, so lastPosition keeps the last
        // point seen inside.
        if (!rect.Contains(touch.position)) continue;
        if (touch.phase == engine::TouchPhase::Began) {
            finger = touch.fingerId;
            lastPosition = touch.position;
        } else if (touch.phase == engine::TouchPhase::Moved && touch.fingerId == finger) {
            GetWorld().GetLog().Info(std::to_string(touch.position.y - lastPosition.y));
            // The rotation is set, not added up: a move from y 100 to 112 logs 12 and gives the
            // same tilt as a move of 1.
            if (engine::GameObject* object = target.Get())
                object->GetTransform().SetRotation(engine::EulerDegrees(TiltDegrees, 0, 0));
            lastPosition = touch.position;
        }
    }
}

}  // namespace game
