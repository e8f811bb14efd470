#pragma once

namespace game {

// A preview's direct overlap test: replaces its detected colliders with what its box overlaps
// now. Placement itself goes by the trigger contacts.
class ICheckColliders {
public:
    virtual ~ICheckColliders() = default;
    virtual void CheckColliders() = 0;
};

}  // namespace game
