#include "game/player/Indicators.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/core/PlayerRecords.hpp"

namespace game {

void Indicators::TakeMeFromPlayerInfoList() {
    const PlayerRecords* records = PlayerRecords::Of(GetWorld());
    currentPlayerInfo = records ? records->ByIndex(myIndexInPlayersList) : nullptr;
    characterNetId = NetId();
}

void Indicators::OnDestroy() {
    // A record never names a body that is gone, so a lookup by character id finds no stale
    // record after a death or a removal.
    if (!currentPlayerInfo) return;
    PlayerInfo& record = *currentPlayerInfo;
    if (record.playerCharacterObject.Target() == &GetGameObject())
        record.playerCharacterObject = {};
    if (characterNetId != 0 && record.playerCharacterId == characterNetId)
        record.playerCharacterId = 0;
}

}  // namespace game
