#pragma once

namespace game {

// A preview whose connection points can be switched on.
class IHaveConnections {
public:
    virtual ~IHaveConnections() = default;
    virtual void TurnOnConnections() = 0;
};

}  // namespace game
