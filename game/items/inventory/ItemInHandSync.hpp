#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace game {

class QuickslotInventory;

// Carries the active hand model of a character to every copy of it, and to observers that come
// near later. The server shows only a model its own hot bar allows: none (-1), "Fist",
// "BuildingPlan", or the model of an item one of its hot-bar slots holds.
class ItemInHandSync : public engine::NetworkBehaviour {
public:
    ItemInHandSync();

    engine::Ref<QuickslotInventory> quickslotInventory;

    // Phone (owner): tells the server the model now active.
    void SendActive(int indexToActive);
    // Server: whether its copy of the hot bar allows model `indexToActive`.
    bool Allows(std::int32_t indexToActive) const;
    // Server: the target's active model, to that one connection (nothing when none is active).
    void Intermediary1(engine::ConnectionId connection);

    void CmdSyncItemInHand(std::int32_t indexToActive);
    void RpcSyncItemInHand(std::int32_t indexToActive);
    void CmdRequestCheckEnemyInfo(std::uint32_t targetNetId);
    void TargetSyncItemInHand(std::int32_t indexToActive);
    // The target's nickname and whether it shares the observer's team, for its name tag.
    void TargetSyncNick(const std::string& NickName, bool tm);
    // Server: sends TargetSyncNick with those values to that connection.
    void SyncNick(engine::ConnectionId connection, const std::string& NickName, bool tm);

    // Observer: what the name tag was last made with (drawn once name tags are).
    struct EnemyName {
        std::string nick;
        bool teamMate = false;
    };
    std::optional<EnemyName> enemyName;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RequestWhenCharacterExists();
    engine::Routine NameTagWhenCharacterExists(std::string NickName, bool tm);
    bool LocalCharacterExists() const;
    void InstantiateEnemyName(const std::string& NickName, bool tm);

    // Server: when each target was last reported to this character's owner.
    std::map<std::uint32_t, double> answeredAt;
};

}  // namespace game
