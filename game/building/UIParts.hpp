#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The parts of one target panel, by child path of the panel: any may be absent.
class UIParts : public engine::Component {
public:
    // Authored fields: "targetText", "targetFillAmount", "targetStableText",
    // "targetObjNameText", "openCloseDoorBtn".
    void Configure(const engine::FieldReader& fields) override;

    // Finds the parts; once. The panel may start hidden, so its holder asks for them.
    void Bind();
    // The open or close button's label (the button's child text).
    void SetDoorButtonLabel(const std::string& label);

    engine::Ref<engine::Text> targetText;         // name or nickname
    engine::Ref<engine::Image> targetFillAmount;  // health, filled by fraction
    engine::Ref<engine::Text> targetStableText;
    engine::Ref<engine::Text> targetObjNameText;
    engine::Ref<engine::GameObject> openCloseDoorBtn;

protected:
    void Awake() override;

private:
    std::string textPath, fillPath, stablePath, objNamePath, doorButtonPath;
    bool bound = false;
};

}  // namespace game
