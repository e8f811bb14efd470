#pragma once

#include <cstdint>

namespace engine {

// How often one connection may have a command carried out, declared with the command.
//   Query(n): a request for state. Answered at most n times a second; requests in between are
//     coalesced to the latest one, which is answered when the time comes. Nothing is counted.
//   Calls(n, burst): an action. Up to `burst` at once, refilled at n a second, set above
//     anything honest play sends; the excess is dropped and counted against the connection.
struct CallBudget {
    enum class Kind : std::uint8_t { Query, Calls };
    Kind kind = Kind::Calls;
    double perSecond = 0;
    double burst = 0;

    static constexpr CallBudget Query(double perSecond) { return {Kind::Query, perSecond, 1}; }
    static constexpr CallBudget Calls(double perSecond, double burst) {
        return {Kind::Calls, perSecond, burst};
    }
};

}  // namespace engine
