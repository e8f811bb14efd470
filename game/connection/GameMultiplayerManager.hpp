#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/NetText.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/ChatRelay.hpp"
#include "game/core/DeathHub.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/core/SleepingBagInfoForClient.hpp"
#include "game/core/TeamInfo.hpp"
#include "game/core/TeamOperations.hpp"
#include "game/core/ThrowSpawns.hpp"

namespace engine {
class World;
}

namespace game {

class EnemyNameTag;

// The world scene's server hub. On the server it keeps one PlayerInfo per account that joined
// since the server started (never removed or reordered, so a record's position, the player
// record index, stays valid for the whole run) and builds the revival points of a dead player.
// It also keeps the teams and relays chat lines. The scene carries it on server and clients
// alike.
class GameMultiplayerManager : public engine::NetworkBehaviour,
                               public PlayerRecords,
                               public DeathHub,
                               public TeamOperations,
                               public ChatRelay,
                               public ThrowSpawns {
public:
    GameMultiplayerManager();
    // Set when the component wakes, in either role.
    static GameMultiplayerManager* Instance(engine::World& world);
    void Configure(const engine::FieldReader& fields) override;

    // Lookups; -1 or null when nothing matches.
    int IndexOfAccount(std::string_view accountId) const override;
    std::shared_ptr<PlayerInfo> ByAccountId(std::string_view accountId) const;
    std::shared_ptr<PlayerInfo> ByIndex(int index) const override;
    std::shared_ptr<PlayerInfo> ByCharacterId(std::uint32_t characterId) const;

    // Server: sends the death panel with the record's revival points and last cause of death.
    void ReCalcSleepBags(engine::ConnectionId connection, const PlayerInfo& targetPI) override;
    // Server: a grave at the record's character holding its inventory, slot by slot; the
    // inventory is emptied and pushed to its owner.
    void SpawnGrave(PlayerInfo& targetPlayer) override;
    const std::string& LootTemplate() const override { return lootTemplate; }
    void KeepPlayerObjects(engine::GameObject& character) override;

    // Flight visuals, local objects on each role. Paths longer than MaxPathPoints or with a
    // point that is not finite make nothing.
    static constexpr std::size_t MaxPathPoints = 128;
    static constexpr float PathSpeed = 50;
    static constexpr float BulletSpeed = 200;
    static constexpr float ArrivalDistance = 0.1f;
    static constexpr double BulletAfterArrival = 0.5;
    // Network id that stands for no object in a satchel's stuck target (0 names none either).
    static constexpr std::uint32_t NoTarget = 1;
    void SpawnArrow(const PointList& trajectory) override;
    void SpawnBullet(const engine::Vec3& startPos, const engine::Vec3& direction,
                     const engine::Vec3& hitPos) override;
    void SpawnGrenade(const PointList& trajectoryPoints) override;
    void SpawnExplosive(const PointList& trajectoryPoints, const engine::Quat& _rotation,
                        std::uint32_t targetObjectNetId) override;
    engine::Routine MoveAlongPath(engine::Ref<engine::GameObject> obj,
                                  std::vector<engine::Vec3> path);

    // Server: starts the cool-down of the first bag of that record with the network id.
    void CallStartCDonSleepingBag(int playerIndex, std::uint32_t targetSBNetId);

    // Loads the world scene "Map1" anew in place of the loaded scenes (LoadAndOpenGameScene).
    // Nothing in the game calls it; a control may.
    void StartMap1();
    engine::Routine LoadAndOpenGameScene();

    // Client: opens the death panel.
    void TargetOpenNewDeathPanel(const SleepingBagList& _sleepingBagInfosNet,
                                 const engine::NetText& causeOfDeath);

    // Server: teams. Each operation writes one line to the console; the team panel of every
    // affected player with a character gets one message.
    void CreateTeam(const std::string& owner) override;
    void AddMember(const std::string& owner, const std::shared_ptr<PlayerInfo>& member) override;
    void RemoveMember(const std::string& owner, const std::string& accountId) override;
    void RemoveTeam(const std::string& owner) override;
    // The team's members; null when no team has this owner.
    const std::vector<std::shared_ptr<PlayerInfo>>* GetMembers(const std::string& owner);
    std::map<std::string, std::string>& PendingInvitations() override { return pendingInvitations; }

    // Server: the chat relay. A line is relayed to every client; each account may have one
    // line relayed per cool-down, whatever character it speaks through.
    void SendMessageToClients(const std::string& username, const std::string& message) override;
    bool TakeChatTurn(const std::string& accountId) override;
    // Client: the line goes to the chat of the local character; none yet: dropped.
    void RpcGlobalSendNewMessage(const std::string& username, const std::string& message);

    std::vector<std::shared_ptr<PlayerInfo>> playersInfoList;
    std::vector<std::shared_ptr<TeamInfo>> teamList;  // in creation order
    std::map<std::string, std::string> pendingInvitations;
    // Asset keys of the templates the hub makes.
    std::string graveTemplate;
    std::string lootTemplate;
    std::string homeMadeGrenadeTemplate;
    std::string satchelTemplate;
    std::string arrowTemplate;
    std::string bulletTemplate;
    std::string bulletImpactTemplate;
    std::string deathPanelTemplate;
    // Client: the name tags on this phone; each tag adds and removes itself.
    std::vector<engine::Ref<EnemyNameTag>> activeEnemyNameTags;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine MoveBullet(engine::Ref<engine::GameObject> bullet, engine::Vec3 hitPos,
                               engine::Vec3 direction);
    std::shared_ptr<TeamInfo> FindTeam(const std::string& owner) const;
    void TeamLine(const std::string& line);

    std::unordered_map<std::string, double> lastChatLineAt;  // account id -> world time
};

}  // namespace game
