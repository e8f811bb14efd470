/*
 * Shows an advert as an in-game panel with a countdown, and reports clicks, the earned reward and
 * closing through the handlers given to Open. Of finds or creates the world's panel, and Awake
 * resolves its parts from the configured paths. Open then starts the clock, Update refreshes the
 * countdown and pays out once, and Close hides the panel and ends the advert.
 */
#include "game/accounts/AdvertPanel.hpp"

#include <cmath>
#include <utility>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

AdvertPanel* AdvertPanel::Of(engine::World& world) {
    if (AdvertPanel* found = world.FindObjectOfType<AdvertPanel>(true)) return found;
    engine::GameObject* made = engine::Assets::Of(world).Instantiate(Template);
    AdvertPanel* panel = made ? made->GetComponent<AdvertPanel>() : nullptr;
    // `panel` is set in Awake, so this also rejects a template whose panel path leads nowhere.
    if (!panel || !panel->panel) return nullptr;
    world.KeepAcrossScenes(*made);
    return panel;
}

void AdvertPanel::Configure(const engine::FieldReader& fields) {
    fields.Read("panel", panelPath);
    fields.Read("titleText", titlePath);
    fields.Read("countdownText", countdownPath);
    fields.Read("closeButton", closePath);
    fields.Read("tapArea", tapPath);
}

void AdvertPanel::Awake() {
    engine::GameObject& self = GetGameObject();
    panel = self.FindChild(panelPath);
    titleText = self.FindChildComponent<engine::Text>(titlePath);
    countdownText = self.FindChildComponent<engine::Text>(countdownPath);
    closeButton = self.FindChildComponent<engine::Button>(closePath);
    tapArea = self.FindChildComponent<engine::Button>(tapPath);
    // The buttons keep these listeners, so they hold a Ref and do nothing once the component is
    // gone.
    engine::Ref<AdvertPanel> me(this);
    if (closeButton)
        closeButton->onClick.AddListener([me] {
            if (me) me->Close();
        });
    if (tapArea)
        tapArea->onClick.AddListener([me] {
            if (me && me->IsOpen() && me->handlers.clicked) me->handlers.clicked();
        });
}

bool AdvertPanel::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void AdvertPanel::Open(Advert::Kind next, double watchSeconds, Handlers nextHandlers) {
    // The previous advert gets its closed call before its handlers are replaced.
    if (IsOpen()) Close();
    kind = next;
    seconds = watchSeconds;
    openedAt = GetWorld().GetClock().Time();
    earned = false;
    handlers = std::move(nextHandlers);
    if (titleText) titleText->text = kind == Advert::Kind::Rewarded ? "Rewarded advert" : "Advert";
    if (panel) panel->SetActive(true);
    // Sets the countdown and the close button at once, without waiting for the next frame.
    Update();
}

void AdvertPanel::Update() {
    if (!IsOpen()) return;
    const double left = seconds - (GetWorld().GetClock().Time() - openedAt);
    // Rounded up and kept at zero or above: 2.1 seconds left shows 3, and 0 appears only when time
    // is up.
    const std::string whole = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0))));
    if (kind == Advert::Kind::Rewarded) {
        if (countdownText)
            countdownText->text = left > 0 ? "Reward in " + whole + " s" : "Reward earned";
        // A rewarded advert can be closed early, which forfeits the reward; the other kind hides
        // its button until the time is up.
        if (closeButton) closeButton->GetGameObject().SetActive(true);
        if (left <= 0 && !earned) {
            // Set before the call so that the reward is reported once per opening, even if the
            // handler leads back here.
            earned = true;
            if (handlers.earned) handlers.earned();
        }
    } else {
        if (countdownText) countdownText->text = left > 0 ? "Close in " + whole + " s" : "";
        if (closeButton) closeButton->GetGameObject().SetActive(left <= 0);
    }
}

void AdvertPanel::Close() {
    if (!IsOpen()) return;
    panel->SetActive(false);
    // The handlers are emptied before `closed` runs, so it can open the next advert without having
    // the new handlers wiped.
    if (auto closed = std::exchange(handlers, {}).closed) closed();
}

void AdvertPanel::Later(double wait, std::function<void()> then) {
    StartRoutine(Wait(wait, std::move(then)));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle during the wait.
engine::Routine AdvertPanel::Wait(double wait, std::function<void()> then) {
    co_await engine::WaitSeconds{wait};
    then();
}

}  // namespace game
