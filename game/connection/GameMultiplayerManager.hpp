#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/NetText.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/core/SleepingBagInfoForClient.hpp"
#include "game/core/TeamInfo.hpp"

namespace engine {
class World;
}

namespace game {

// The world scene's server hub. On the server it keeps one PlayerInfo per account that joined
// since the server started (never removed or reordered, so a record's position, the player
// record index, stays valid for the whole run) and builds the revival points of a dead player.
// The scene carries it on server and clients alike.
class GameMultiplayerManager : public engine::NetworkBehaviour, public PlayerRecords {
public:
    GameMultiplayerManager();
    // Set when the component wakes, in either role.
    static GameMultiplayerManager* Instance(engine::World& world);
    void Configure(const engine::FieldReader& fields) override;

    // Lookups; -1 or null when nothing matches.
    int IndexOfAccount(std::string_view accountId) const;
    std::shared_ptr<PlayerInfo> ByAccountId(std::string_view accountId) const;
    std::shared_ptr<PlayerInfo> ByIndex(int index) const override;
    std::shared_ptr<PlayerInfo> ByCharacterId(std::uint32_t characterId) const;

    // Server: sends the death panel with the record's revival points and last cause of death.
    void ReCalcSleepBags(engine::ConnectionId connection, const PlayerInfo& targetPI);
    // Server: starts the cool-down of the first bag of that record with the network id.
    void CallStartCDonSleepingBag(int playerIndex, std::uint32_t targetSBNetId);

    // Client: opens the death panel.
    void TargetOpenNewDeathPanel(const SleepingBagList& _sleepingBagInfosNet,
                                 const engine::NetText& causeOfDeath);

    std::vector<std::shared_ptr<PlayerInfo>> playersInfoList;
    std::vector<std::shared_ptr<TeamInfo>> teamList;
    // Asset keys of the templates the hub makes.
    std::string graveTemplate;
    std::string lootTemplate;
    std::string homeMadeGrenadeTemplate;
    std::string satchelTemplate;
    std::string arrowTemplate;
    std::string bulletTemplate;
    std::string bulletImpactTemplate;
    std::string deathPanelTemplate;

protected:
    void Awake() override;
};

}  // namespace game
