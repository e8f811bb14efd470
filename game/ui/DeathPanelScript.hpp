#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetText.hpp"
#include "game/core/RespawnCommands.hpp"
#include "game/core/SleepingBagInfoForClient.hpp"

namespace game {

// The death and respawn panel. For now it keeps what the server sent; the map, the toggles
// and the respawn button arrive with the panel's own work.
class DeathPanelScript : public engine::Component {
public:
    void GetRevivalPoints(const SleepingBagList& _sleepingBagInfosNet,
                          const engine::NetText& causeOfDeath);

    SleepingBagList revivalPoints;
    engine::NetText causeOfDeathText;
    // The phone's own player object, which sends the respawn commands.
    engine::Ref<engine::Component> playerManager;
    RespawnCommands* Respawn() const { return dynamic_cast<RespawnCommands*>(playerManager.Get()); }
};

}  // namespace game
