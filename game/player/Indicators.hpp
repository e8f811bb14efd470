#pragma once

#include <cstdint>
#include <memory>

#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/PlayerInfo.hpp"

namespace game {

// The character's vitals. On the server it holds the player record index of the character's
// account and that record, the only place where health, hunger and thirst change.
class Indicators : public engine::NetworkBehaviour {
public:
    // Server: `currentPlayerInfo` = the hub's record at `myIndexInPlayersList` (none when the
    // index names no record).
    void TakeMeFromPlayerInfoList();

    std::int32_t myIndexInPlayersList = -1;
    std::shared_ptr<PlayerInfo> currentPlayerInfo;

protected:
    void OnDestroy() override;

private:
    std::uint32_t characterNetId = 0;  // the network id the record was given for this body
};

}  // namespace game
