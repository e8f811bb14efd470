#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Text;
class World;
}  // namespace engine

namespace game {

// A notice that stays on screen: a failure the player must know about before going on (the
// backend not answering, no way to sign in), with a Retry control when trying again may help.
//   {"type": "NoticePanel", "message": "Panel/Message", "retryButton": "Panel/Retry"}
// (child paths under the panel's object).
class NoticePanel : public engine::Component {
public:
    static constexpr const char* Template = "NoticePanel";

    engine::Ref<engine::Text> message;
    engine::Ref<engine::Button> retryButton;

    // Shows `text` in the current scene's notice panel, made from the template when the scene
    // has none; with `retry`, the Retry control hides the panel and calls it, else the control
    // is hidden. Null when the template is missing.
    static NoticePanel* Show(engine::World& world, const std::string& text,
                             std::function<void()> retry = {});
    // The panel of the current scene that is showing, or null.
    static NoticePanel* Showing(engine::World& world);

    void Configure(const engine::FieldReader& fields) override;
    std::string Text() const;
    void Hide();

protected:
    void Awake() override;

private:
    std::string messagePath, retryPath;
};

}  // namespace game
