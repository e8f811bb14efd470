#include "game/player/KillChatManager.hpp"

#include <algorithm>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

void KillChatManager::Configure(const engine::FieldReader& fields) {
    fields.Read("killMassageTemplate", killMassageTemplate);
    fields.Read("killChatPanel", killChatPanelPath);
}

void KillChatManager::Awake() {
    if (!killChatPanelPath.empty()) killChatPanel = GetGameObject().FindChild(killChatPanelPath);
}

void KillChatManager::AddNewKillMassage(const std::string& text) {
    engine::GameObject* panel = killChatPanel.Get();
    engine::GameObject* line =
        panel ? engine::Assets::Of(GetWorld()).Instantiate(killMassageTemplate, panel) : nullptr;
    if (!line) return;
    killLines.push_back(text);
    auto* label = line->GetComponent<engine::Text>();
    if (!label) label = line->GetComponentInChildren<engine::Text>(true);
    if (label)
        label->text = text;
    else
        GetWorld().GetLog().Error("The kill line template has no text component");
    StartRoutine(RemoveLater(line, text));
}

engine::Routine KillChatManager::RemoveLater(engine::Ref<engine::GameObject> line,
                                             std::string text) {
    co_await engine::WaitSeconds{LineSeconds};
    if (engine::GameObject* shown = line.Get()) GetWorld().Destroy(shown);
    if (const auto found = std::find(killLines.begin(), killLines.end(), text);
        found != killLines.end())
        killLines.erase(found);
}

}  // namespace game
