#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Text;
class World;
}  // namespace engine

namespace game {

class TeamPanelScript;

// The nickname over another player's character, drawn on the local player's HUD: green for a
// teammate while in front of the camera, white for anybody else within 20 units in plain
// sight. The callers hand over the canvas, camera and team panel before creating the tag.
//   {"type": "EnemyNameTag", "nameTagTemplate": "NameTagText", "Layers": 16777664}
class EnemyNameTag : public engine::Component {
public:
    static constexpr float MaxDistance = 20;

    // Where a world's tags report that they came and went: the world's hub keeps the list of
    // live tags and sets these when it wakes.
    struct Registry {
        std::function<void(EnemyNameTag&)> added;
        std::function<void(EnemyNameTag&)> removed;
    };
    static Registry& RegistryOf(engine::World& world);

    void Configure(const engine::FieldReader& fields) override;

    void InstantiateEnemyName(const std::string& targetNick, bool tm);
    void ReInitEnemyName();
    void ReSyncNick();

    std::string nameTagTemplate;
    engine::Layers::Mask Layers = 0;
    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<TeamPanelScript> teamPanelScript;
    engine::Vec3 nameTagOffset{0, 2, 0};
    engine::Ref<engine::Text> nameTagText;
    engine::Ref<engine::RectTransform> nameTagRectTransform;
    std::string currNick;
    bool teammate = false;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool CreateText();
    bool InSight(const engine::Vec3& from, const engine::Vec3& to) const;
};

}  // namespace game
