#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetText.hpp"
#include "engine/present/Color.hpp"
#include "game/core/SleepingBagInfoForClient.hpp"
#include "game/player/ObjAndIcon.hpp"

namespace engine {
class Button;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace game {

class RespawnCommands;

// The death and respawn panel: the cause of death, a map with an icon per sleeping bag, a
// toggle per bag (locked with a countdown while the bag cools down) and one for a random
// point, and the respawn button. No toggle is on when it opens; the button waits for a choice.
class DeathPanelScript : public engine::Component {
public:
    static constexpr engine::Color SelectedTint{0.475f, 0.839f, 0.122f, 1};
    // The map image's size in panel units; an icon's local position spans it.
    static constexpr float MapWidth = 901.4f, MapHeight = 807;

    void Configure(const engine::FieldReader& fields) override;

    // Fills the panel from the revival points the server sent.
    void GetRevivalPoints(const SleepingBagList& _sleepingBagInfosNet,
                          const engine::NetText& causeOfDeath);
    // The respawn button: asks for the chosen point and closes the panel.
    void RespawnPlayer();
    // Where a world position sits on the map, relative to the map's centre.
    engine::Vec3 MapPosition(const engine::Vec3& world) const;

    // The phone's own player object, which sends the respawn commands (found at the press when
    // the hub had none to give).
    engine::Ref<engine::Component> playerManager;
    std::vector<engine::Vec3> vectorList;  // the random revival points
    std::string sleepingBagMapIconTemplate, bagToggleTemplate;
    engine::Ref<engine::Text> causeOfDeathText;
    engine::Ref<engine::GameObject> respawnButton, mapObject, togglesForRespawnParent;
    engine::Ref<engine::Toggle> toggleOnRandomPoint;
    std::vector<ObjAndIcon> activeSleepingBagsList;
    float minX = 400, maxX = 7600, minY = 0, maxY = 6400;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Paths {
        std::string causeOfDeathText, respawnButton, mapObject, togglesForRespawnParent,
            toggleOnRandomPoint;
    };

    void AddPoint(const SleepingBagInfoForClient& point);
    RespawnCommands* Respawn();
    bool AnyChoice() const;
    engine::ToggleGroup* Group() const;

    Paths paths;
};

}  // namespace game
