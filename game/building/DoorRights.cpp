/*
 * Derives four permissions from the lock flag, the introduced accounts and the two owner records,
 * changing nothing.
 */
#include "game/building/DoorRights.hpp"

#include <algorithm>

#include "game/building/DoorInfo.hpp"
#include "game/building/ObjectInfo.hpp"

namespace game {

DoorRights DoorRights::For(const DoorInfo& door, const ObjectInfo* object,
                           const std::string& account) {
    // An empty account gets no right, not even to open an unlocked door.
    if (account.empty()) return {};
    const auto& introduced = door.introducedPlayers;
    const bool isIntroduced =
        std::find(introduced.begin(), introduced.end(), account) != introduced.end();
    const std::string owner = object ? object->ownerClientID : "";
    DoorRights rights;
    rights.canOpen = !door.haveCodeLock || isIntroduced;
    // A door without a recorded owner takes a lock from whichever account asks first.
    rights.canAddLock = !door.haveCodeLock && (owner.empty() || owner == account);
    rights.mustEnterCode = door.haveCodeLock && !isIntroduced;
    rights.canRemoveLock = door.haveCodeLock && isIntroduced && door.codeLockOwner == account;
    return rights;
}

}  // namespace game
