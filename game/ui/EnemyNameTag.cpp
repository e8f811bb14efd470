/*
 * Creates a nickname text on the HUD canvas and each frame places it over the character this
 * component sits on. The tag is a separate object under the canvas, so Update positions it by
 * projecting a world point through the camera, and OnDestroy removes it explicitly. uiCanvas has
 * to be set before InstantiateEnemyName, which otherwise logs an error and creates nothing.
 * Without a camera Update leaves the tag as it is.
 */
#include "game/ui/EnemyNameTag.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/ui/TeamPanelScript.hpp"

namespace game {

EnemyNameTag::Registry& EnemyNameTag::RegistryOf(engine::World& world) {
    return world.Statics<Registry>();
}

void EnemyNameTag::Configure(const engine::FieldReader& fields) {
    fields.Read("nameTagTemplate", nameTagTemplate);
    fields.Read("Layers", Layers);
}

void EnemyNameTag::InstantiateEnemyName(const std::string& targetNick, bool tm) {
    teammate = tm;
    currNick = targetNick;
    if (!CreateText()) return;
    if (const Registry& registry = RegistryOf(GetWorld()); registry.added) registry.added(*this);
    SetEnabled(true);
}

// Makes the text from the stored currNick, without reporting to the registry again.
void EnemyNameTag::ReInitEnemyName() {
    if (CreateText()) SetEnabled(true);
}

// False means only that the canvas is missing. Without a usable template it returns true and makes
// no text, so the caller still goes on to enable the component.
bool EnemyNameTag::CreateText() {
    engine::Canvas* canvas = uiCanvas.Get();
    if (!canvas) {
        GetWorld().GetLog().Error("UI Canvas не установлен!");
        return false;
    }
    if (nameTagTemplate.empty()) return true;  // nothing to draw the name with
    engine::GameObject* tag = engine::Assets::Of(GetWorld()).Instantiate(nameTagTemplate);
    if (!tag) return true;  // the loader logged the missing template
    tag->SetParent(&canvas->GetGameObject(), false);
    tag->GetTransform().SetSiblingIndex(0);  // behind the rest of the HUD
    nameTagText = tag->GetComponent<engine::Text>();
    nameTagRectTransform = tag->GetComponent<engine::RectTransform>();
    if (engine::Text* text = nameTagText.Get()) text->text = currNick;
    return true;
}

// A missing panel or missing team info makes the player a non-teammate.
void EnemyNameTag::ReSyncNick() {
    const TeamPanelScript* panel = teamPanelScript.Get();
    teammate = panel && panel->currentTeamInfo && panel->currentTeamInfo->ContainsNick(currNick);
}

void EnemyNameTag::Update() {
    const engine::Camera* camera = mainCamera.Get();
    engine::Text* text = nameTagText.Get();
    if (!camera || !text) return;
    engine::GameObject& tag = text->GetGameObject();
    tag.GetTransform().SetLocalScale(engine::Vec3(1));
    const engine::Vec3 body = GetGameObject().GetTransform().Position();
    const engine::Vec3 point = body + nameTagOffset;
    const engine::Vec3 screen = camera->WorldToScreenPoint(point);
    const engine::Vec3 eye = camera->GetGameObject().GetTransform().Position();
    bool shown = screen.z > 0;
    // Teammates skip the distance and sight tests, so their tags show through walls. The cheap
    // distance test runs first and spares the raycast for far players.
    if (shown && !teammate) shown = glm::length(eye - body) <= MaxDistance && InSight(eye, point);
    // Hiding the tag does not stop this Update, which belongs to the character's object, so the
    // tag can come back.
    tag.SetActive(shown);
    if (!shown) return;
    text->color = teammate ? engine::Color{0, 1, 0, 1} : engine::Color::White();
    if (engine::RectTransform* rect = nameTagRectTransform.Get()) {
        // Screen pixels, from the canvas's bottom-left corner.
        const float scale = rect->ScaleFactor();
        rect->anchorMin = rect->anchorMax = engine::Vec2(0, 0);
        // At scale 1.5 a point 300 pixels from the left lands at 200 canvas units; a scale of 0 or
        // less is treated as 1.
        rect->anchoredPosition = engine::Vec2(screen.x, screen.y) / (scale > 0 ? scale : 1);
    }
}

bool EnemyNameTag::InSight(const engine::Vec3& from, const engine::Vec3& to) const {
    const engine::Vec3 line = to - from;
    const float length = glm::length(line);
    // Coinciding points have no direction to cast along, and the division by length below would
    // break.
    if (length <= 0) return true;
    const engine::GameObject& self = GetGameObject();
    // Hit boxes are children of the character: none of its colliders blocks its own tag.
    for (const engine::RaycastHit& hit :
         engine::PhysicsWorld::Of(GetWorld())
             .RaycastAll(from, line / length, length, Layers, engine::TriggerQuery::Ignore))
        if (hit.object && hit.object != &self && !hit.object->GetTransform().IsChildOf(self))
            return false;
    return true;
}

void EnemyNameTag::OnDestroy() {
    if (engine::Text* text = nameTagText.Get()) GetWorld().Destroy(&text->GetGameObject());
    if (const Registry& registry = RegistryOf(GetWorld()); registry.removed)
        registry.removed(*this);
}

}  // namespace game
