#pragma once

#include <cstdint>

namespace game {

// What a deployable's removal needs of a sleeping bag: the index of its owner's player record,
// whose revival list holds the bag.
class SleepingBagOwner {
public:
    virtual ~SleepingBagOwner() = default;
    virtual std::int32_t OwnerRecordIndex() const = 0;
};

}  // namespace game
