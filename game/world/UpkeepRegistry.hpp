#pragma once

#include <vector>

namespace game {

class UpkeepBlock;
class UpkeepCabinet;

// The server's live cabinets and blocks, as the half-hourly pass walks them. The building code
// provides it; without one both lists are empty.
class UpkeepRegistry {
public:
    virtual ~UpkeepRegistry() = default;
    virtual std::vector<UpkeepCabinet*> Cabinets() = 0;  // registry order
    // Valid until the next call; the pass's removals take effect at the end of the frame.
    virtual const std::vector<UpkeepBlock*>& Blocks() = 0;
};

}  // namespace game
