/*
 * Shows short-lived text lines under a panel and keeps two parallel lists, texts and end times, in
 * step with them. Each line gets its own routine, which removes the object and its list entries
 * when its time is up. When the body is destroyed with lines still showing, their data is copied
 * and a new feed is built from it under a fresh canvas. That feed runs the same routines and
 * destroys itself after its last line.
 */
#include "game/player/KillChatManager.hpp"

#include <algorithm>
#include <memory>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

// What a body's feed hands on: the screen's settings, the panel's place and the lines left.
struct KillChatManager::LeftLines {
    float scaleFactor = 1;
    engine::Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    engine::Vec2 anchorMin{0, 0}, anchorMax{0, 0}, pivot{0, 0}, anchoredPosition{0, 0},
        sizeDelta{0, 0};
    std::string killMassageTemplate;
    // Matched by index with the end times below, as in the feed they are copied from.
    std::vector<std::string> texts;
    std::vector<double> ends;
};

void KillChatManager::Configure(const engine::FieldReader& fields) {
    fields.Read("killMassageTemplate", killMassageTemplate);
    fields.Read("killChatPanel", killChatPanelPath);
}

void KillChatManager::Awake() {
    if (!killChatPanelPath.empty()) killChatPanel = GetGameObject().FindChild(killChatPanelPath);
}

void KillChatManager::AddNewKillMassage(const std::string& text) {
    // The end is kept as a moment on the clock, not a duration, so a line handed on keeps its
    // original end.
    AddLine(text, GetWorld().GetClock().Time() + LineSeconds);
}

void KillChatManager::AddLine(const std::string& text, double until) {
    engine::GameObject* panel = killChatPanel.Get();
    engine::GameObject* line =
        panel ? engine::Assets::Of(GetWorld()).Instantiate(killMassageTemplate, panel) : nullptr;
    // A line that could not be made is not recorded either, so the lists hold only lines that were
    // put on screen.
    if (!line) return;
    killLines.push_back(text);
    lineEnds.push_back(until);
    auto* label = line->GetComponent<engine::Text>();
    if (!label) label = line->GetComponentInChildren<engine::Text>(true);
    if (label)
        label->text = text;
    else
        GetWorld().GetLog().Error("The kill line template has no text component");
    // A new line at time 100 ends at 102.5 and waits 2.5 s; handed on at 101, the same line waits
    // only the remaining 1.5 s.
    StartRoutine(RemoveLater(line, text, until - GetWorld().GetClock().Time()));
}

// The arguments are taken by value because the routine outlives the call that starts it, and the
// line is held as a reference because its object may be destroyed during the wait.
engine::Routine KillChatManager::RemoveLater(engine::Ref<engine::GameObject> line, std::string text,
                                             double seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::GameObject* shown = line.Get()) GetWorld().Destroy(shown);
    // With duplicate texts the first match goes, which is the oldest. The end time is erased
    // before the text because its index is computed from the iterator that erasing the text
    // invalidates.
    if (const auto found = std::find(killLines.begin(), killLines.end(), text);
        found != killLines.end()) {
        lineEnds.erase(lineEnds.begin() + (found - killLines.begin()));
        killLines.erase(found);
    }
    if (leftBehind && killLines.empty()) GetWorld().Destroy(&GetGameObject());
}

void KillChatManager::OnDestroy() {
    engine::World& world = GetWorld();
    const engine::GameObject* panel = killChatPanel.Get();
    const auto* rect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    // Only a feed on screen is handed on; a client leaving the game takes its lines along.
    if (leftBehind || killLines.empty() || !canvas || !panel->ActiveInHierarchy() ||
        !world.ClientActive())
        return;
    auto left = std::make_shared<LeftLines>();
    left->scaleFactor = canvas->scaleFactor;
    left->referenceResolution = canvas->referenceResolution;
    left->matchWidthOrHeight = canvas->matchWidthOrHeight;
    left->sortingOrder = canvas->sortingOrder;
    left->anchorMin = rect->anchorMin;
    left->anchorMax = rect->anchorMax;
    left->pivot = rect->pivot;
    left->anchoredPosition = rect->anchoredPosition;
    left->sizeDelta = rect->sizeDelta;
    left->killMassageTemplate = killMassageTemplate;
    left->texts = killLines;
    // Everything is copied by value, since the body and its panel are gone when the posted call
    // runs.
    left->ends = lineEnds;
    // Objects are not made while the world tears one down: the feed comes back next frame.
    world.Post([&world, left] { LeaveBehind(world, *left); });
}

void KillChatManager::LeaveBehind(engine::World& world, const LeftLines& left) {
    engine::GameObject& root = world.CreateObject("KillFeed");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.scaleFactor = left.scaleFactor;
    canvas.referenceResolution = left.referenceResolution;
    canvas.matchWidthOrHeight = left.matchWidthOrHeight;
    canvas.sortingOrder = left.sortingOrder;
    engine::GameObject& panel = world.CreateObject("KillFeed", &root);
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.anchorMin = left.anchorMin;
    rect.anchorMax = left.anchorMax;
    rect.pivot = left.pivot;
    rect.anchoredPosition = left.anchoredPosition;
    rect.sizeDelta = left.sizeDelta;
    auto& feed = root.AddComponent<KillChatManager>();
    // Set before lines are added, so that the routine of the last one destroys the root.
    feed.leftBehind = true;
    feed.killChatPanel = &panel;
    feed.killMassageTemplate = left.killMassageTemplate;
    const double now = world.GetClock().Time();
    // Lines that ran out before this frame are dropped.
    for (std::size_t i = 0; i < left.texts.size(); ++i)
        if (left.ends[i] > now) feed.AddLine(left.texts[i], left.ends[i]);
    // Without a line there is no routine to remove the root later, so it goes now.
    if (feed.killLines.empty()) world.Destroy(&root);
}

}  // namespace game
