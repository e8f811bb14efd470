#pragma once

#include <string>

namespace game {

class DoorInfo;
class ObjectInfo;

// What one account may do with a door, decided on the server from the door's own records.
struct DoorRights {
    bool canOpen = false;
    bool canAddLock = false;
    bool mustEnterCode = false;
    bool canRemoveLock = false;

    // `object` is the door's record (its owner); an account is never "".
    static DoorRights For(const DoorInfo& door, const ObjectInfo* object,
                          const std::string& account);
};

}  // namespace game
