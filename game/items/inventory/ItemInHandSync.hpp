#pragma once

#include <cstdint>
#include <map>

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

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RequestWhenCharacterExists();

    // Server: when each target was last reported to this character's owner.
    std::map<std::uint32_t, double> answeredAt;
};

}  // namespace game
