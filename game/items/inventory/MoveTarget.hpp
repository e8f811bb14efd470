#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// A scene script: a touch that begins inside its panel and moves there tips the target object
// to a fixed 2 degrees about the x axis, and the vertical movement goes to the log.
class MoveTarget : public engine::Component {
public:
    static constexpr float TiltDegrees = 2;

    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::GameObject> target;

    // Authored fields: "panel" and "target", object paths in the scene.
    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string panelPath, targetPath;
    int finger = -1;  // the touch that began inside the panel; -1 = none
    engine::Vec2 lastPosition{0};
};

}  // namespace game
