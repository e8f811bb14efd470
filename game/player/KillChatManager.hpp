#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The kill feed on the character: each line the server composed for a death shows for 2.5 s.
// Only the local player's own character has its panels on screen.
//   {"type": "KillChatManager", "killMassageTemplate": "KillLine",
//    "killChatPanel": "PlayerCanvas/KillFeed"}
class KillChatManager : public engine::Component {
public:
    static constexpr double LineSeconds = 2.5;

    void Configure(const engine::FieldReader& fields) override;
    void AddNewKillMassage(const std::string& text);

    engine::Ref<engine::GameObject> killChatPanel;
    std::string killMassageTemplate;
    // The texts of the lines shown, oldest first.
    std::vector<std::string> killLines;

protected:
    void Awake() override;

private:
    engine::Routine RemoveLater(engine::Ref<engine::GameObject> line, std::string text);

    std::string killChatPanelPath;
};

}  // namespace game
