/*
 * Keeps a stack of short-lived notices on a client and paints them in each GUI pass. ShowMessage
 * measures the text once and appends an entry to the live instance's list; OnGui feeds that list
 * to Pass, which derives opacity from an entry's age and position from its place in the stack.
 * Expiry is handled inside Pass too, so a notice ages out only when a pass runs.
 */
#include "game/core/HUDMessage.hpp"

#include <algorithm>

#include "engine/core/LastWoken.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/ImmediateGui.hpp"
#include "engine/present/ui/UiDrawList.hpp"

namespace game {

namespace {

bool DrawsHere(engine::World& world) {
    return world.GetRole() == engine::World::Role::Client;
}

}  // namespace

HUDMessage* HUDMessage::Instance(engine::World& world) {
    return engine::LastWoken<HUDMessage>::Instance(world);
}

void HUDMessage::Awake() {
    engine::LastWoken<HUDMessage>::Claim(*this);
}

// OnDisable applies the same test, which keeps the base calls paired as long as the world's role
// does not change.
void HUDMessage::OnEnable() {
    if (DrawsHere(GetWorld())) GuiBehaviour::OnEnable();
}

void HUDMessage::OnDisable() {
    if (DrawsHere(GetWorld())) GuiBehaviour::OnDisable();
}

engine::GuiStyle HUDMessage::MakeStyle() {
    engine::GuiStyle style;
    style.fontSize = FontSize;
    style.textColor = engine::Color::White().WithAlpha(0);
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.background = engine::Color::Black().WithAlpha(0.5f);
    return style;
}

HUDMessage::MessageInstance HUDMessage::MakeMessage(std::string message, double now,
                                                    engine::Vec2 textSize,
                                                    const engine::GuiStyle& style) {
    MessageInstance made;
    made.message = std::move(message);
    made.startTime = now;
    made.rect = {0, 0, textSize.x * 3, textSize.y * 1.5f};
    made.style = style;
    made.alpha = 0;
    return made;
}

void HUDMessage::ShowMessage(engine::World& world, std::string message) {
    // Notices are for the player at this phone; a server draws none and would only pile them up.
    if (!DrawsHere(world)) return;
    HUDMessage* hud = Instance(world);
    if (!hud) return;
    engine::Presentation& presentation = engine::Presentation::Of(world);
    engine::UiDrawList unused;
    // Measuring needs the fonts and screen size but no running GUI pass, so a throwaway drawer
    // with an unused draw list does it.
    engine::ImmediateGui measure(presentation.GetFonts(), unused,
                                 float(presentation.GetScreen().Width()),
                                 float(presentation.GetScreen().Height()));
    const engine::Vec2 size = measure.CalcSize(message, hud->guiStyle);
    hud->messages.push_back(
        MakeMessage(std::move(message), world.GetClock().Time(), size, hud->guiStyle));
}

void HUDMessage::Pass(std::vector<MessageInstance>& messages, double now, float screenWidth,
                      float screenHeight, const std::function<void(const MessageInstance&)>& draw) {
    float offset = 0;
    // Walking from the back means an erase shifts only entries already visited.
    for (std::size_t i = messages.size(); i-- > 0;) {
        MessageInstance& notice = messages[i];
        const double elapsed = now - notice.startTime;
        // At 0.25 s the text has opacity 0.5; the clamp holds it at 0 if `now` lies before the
        // start time. The background does not fade.
        notice.alpha = elapsed < FadeInSeconds
                           ? static_cast<float>(std::clamp(elapsed / FadeInSeconds, 0.0, 1.0))
                           : 1.0f;
        notice.style.textColor = engine::Color::White().WithAlpha(notice.alpha);
        // With a screen 1000 high and boxes 30 high, the newest sits at y = 160 and the next older
        // at 120. Nothing clamps y, so a tall stack runs off the top.
        notice.rect.y = (screenHeight * 0.35f - notice.rect.height) / 2 - offset;
        notice.rect.x = (screenWidth - notice.rect.width) / 2;
        if (draw) draw(notice);
        // Copied before the erase, after which `notice` no longer refers to this entry. An
        // expiring box still takes up its place in this pass.
        const float height = notice.rect.height;
        if (elapsed > LifeSeconds) messages.erase(messages.begin() + static_cast<long>(i));
        offset += height + Spacing;
    }
}

void HUDMessage::OnGui(engine::ImmediateGui& gui) {
    Pass(messages, GetWorld().GetClock().Time(), gui.ScreenWidth(), gui.ScreenHeight(),
         [&gui](const MessageInstance& notice) {
             gui.Box(notice.rect, notice.message, notice.style);
         });
}

}  // namespace game
