#pragma once

#include <memory>
#include <string_view>

#include "game/core/InterfaceSlot.hpp"
#include "game/core/PlayerInfo.hpp"

namespace game {

// The server's player records, for the character's components: the server hub provides them.
class PlayerRecords : public InterfaceSlot<PlayerRecords> {
public:
    virtual ~PlayerRecords() = default;
    // The record at `index` of the list; null outside it.
    virtual std::shared_ptr<PlayerInfo> ByIndex(int index) const = 0;
    // The index of the account's record; -1 when it has none.
    virtual int IndexOfAccount(std::string_view accountId) const = 0;
};

}  // namespace game
