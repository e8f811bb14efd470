#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The kill feed on the character: each line the server composed for a death shows for 2.5 s.
// Only the local player's own character has its panels on screen. A body destroyed while its
// feed is on screen (a fall, a suicide) leaves the feed at the screen's root until its lines go.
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
    void OnDestroy() override;

private:
    struct LeftLines;

    void AddLine(const std::string& text, double until);
    engine::Routine RemoveLater(engine::Ref<engine::GameObject> line, std::string text,
                                double seconds);
    static void LeaveBehind(engine::World& world, const LeftLines& left);

    std::string killChatPanelPath;
    // When each line of `killLines` goes, on the world's clock.
    std::vector<double> lineEnds;
    // This feed is the one a destroyed body left; it goes with its last line.
    bool leftBehind = false;
};

}  // namespace game
