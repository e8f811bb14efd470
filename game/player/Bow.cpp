/*
 * Makes an arrow from a template at a child object's position and rotation when a touch begins.
 * Configure stores the child's path, Awake resolves it once, and Update polls the touches on
 * clients.
 */
#include "game/player/Bow.hpp"

#include <algorithm>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"

namespace game {

void Bow::Configure(const engine::FieldReader& fields) {
    fields.Read("arrowTemplate", arrowTemplate);
    fields.Read("shootPoint", shootPointPath);
}

void Bow::Awake() {
    // A shootPoint that is already set wins over the path.
    if (!shootPoint && !shootPointPath.empty())
        shootPoint = GetGameObject().FindChild(shootPointPath);
}

void Bow::Update() {
    engine::World& world = GetWorld();
    if (world.GetRole() != engine::World::Role::Client || !shootPoint) return;
    const auto& touches = engine::Presentation::Of(world).GetInput().Touches();
    // Several touches that begin in the same frame still make one arrow.
    if (std::ranges::none_of(touches,
                             [](const auto& t) { return t.phase == engine::TouchPhase::Began; }))
        return;
    const engine::Transform& from = shootPoint->GetTransform();
    // The arrow is given no path: it rests where it was made until it is gone.
    engine::Assets::Of(world).Instantiate(arrowTemplate, from.Position(), from.Rotation());
}

}  // namespace game
