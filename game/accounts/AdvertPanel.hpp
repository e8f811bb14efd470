#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/accounts/Advert.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The stand-in network's full-screen advert, drawn with the UI: an interstitial can be closed
// once its seconds have passed; a rewarded one counts its watch time down and can be closed at
// any time (early: no reward). A tap anywhere else is a click. One panel for the run.
//   {"type": "AdvertPanel", "panel": "Panel", "titleText": "Panel/Title",
//    "countdownText": "Panel/Countdown", "closeButton": "Panel/Close", "tapArea": "Panel/Tap"}
class AdvertPanel : public engine::Component {
public:
    static constexpr const char* Template = "AdvertPanel";

    struct Handlers {
        std::function<void()> clicked;
        std::function<void()> earned;  // rewarded: the watch time has passed
        std::function<void()> closed;
    };

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> tapArea;

    // The run's panel, made from its template on first use; null without the template.
    static AdvertPanel* Of(engine::World& world);

    void Configure(const engine::FieldReader& fields) override;
    void Open(Advert::Kind kind, double seconds, Handlers handlers);
    void Close();
    bool IsOpen() const;
    // Runs `then` after `seconds` on the world's clock.
    void Later(double seconds, std::function<void()> then);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine Wait(double seconds, std::function<void()> then);

    std::string panelPath, titlePath, countdownPath, closePath, tapPath;
    Advert::Kind kind = Advert::Kind::Interstitial;
    double seconds = 0;
    double openedAt = 0;
    bool earned = false;
    Handlers handlers;
};

}  // namespace game
