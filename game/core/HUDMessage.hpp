#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/present/ui/GuiBehaviour.hpp"
#include "engine/present/ui/GuiStyle.hpp"
#include "engine/present/ui/Rect.hpp"

namespace engine {
class World;
}

namespace game {

// The game-wide notice: short lines in dark boxes centred in the top 35 % of the screen, the
// newest lowest, each fading in over 0.5 s and gone after 1 s. Drawn with the immediate-mode
// drawer, independent of the scene's canvases; present in every scene that shows notices.
class HUDMessage : public engine::GuiBehaviour {
public:
    struct MessageInstance {
        std::string message;
        double startTime = 0;  // game time when it was added
        engine::Rect rect;     // screen pixels, origin top-left
        engine::GuiStyle style;
        float alpha = 0;  // current text opacity
    };

    static constexpr float FontSize = 20;
    static constexpr double FadeInSeconds = 0.5;
    static constexpr double LifeSeconds = 1;
    static constexpr float Spacing = 10;  // pixels between stacked boxes

    // Adds a notice at once to the live instance of a client world (no queue, no limit).
    static void ShowMessage(engine::World& world, std::string message);
    // The last instance that woke, or null.
    static HUDMessage* Instance(engine::World& world);

    // White text at opacity 0, centred, on black at opacity 0.5.
    static engine::GuiStyle MakeStyle();
    // A notice whose text measures `textSize` in `style`: its box is three times as wide and
    // one and a half times as high.
    static MessageInstance MakeMessage(std::string message, double now, engine::Vec2 textSize,
                                       const engine::GuiStyle& style);
    // One drawing pass at game time `now`: walks the notices from the newest, sets each one's
    // opacity and box, hands it to `draw`, and removes those older than 1 s after drawing them.
    static void Pass(std::vector<MessageInstance>& messages, double now, float screenWidth,
                     float screenHeight, const std::function<void(const MessageInstance&)>& draw);

    void OnGui(engine::ImmediateGui& gui) override;

    std::vector<MessageInstance> messages;  // oldest first
    engine::GuiStyle guiStyle = MakeStyle();

protected:
    void Awake() override;
    // Only a client draws.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
