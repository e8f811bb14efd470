#pragma once

#include <cstdint>
#include <string>

namespace game {

// What a deployable's placement and removal need of a sleeping bag: its owner, and the index of
// the owner's player record, whose revival list holds the bag.
class SleepingBagOwner {
public:
    virtual ~SleepingBagOwner() = default;
    virtual std::int32_t OwnerRecordIndex() const = 0;
    virtual void SetOwner(const std::string& accountId, std::int32_t recordIndex) = 0;
};

}  // namespace game
