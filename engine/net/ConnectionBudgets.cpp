/*
 * Decides for each call key whether a command runs now, waits or is dropped: actions draw on a
 * refilling bucket of tokens, queries keep an interval, and the latest early one is held for
 * TakeDue.
 */
#include "engine/net/ConnectionBudgets.hpp"

#include <algorithm>

namespace engine {

ConnectionBudgets::Verdict ConnectionBudgets::Admit(std::uint32_t callKey, const CallBudget& budget,
                                                    double now,
                                                    std::span<const std::uint8_t> message) {
    auto [found, added] = states.try_emplace(callKey);
    State& state = found->second;
    if (budget.kind == CallBudget::Kind::Calls) {
        // With a burst of 5 at 2 a second, an empty bucket holds 1 token after half a second.
        state.tokens = added ? budget.burst
                             : std::min(budget.burst,
                                        state.tokens + (now - state.refilledAt) * budget.perSecond);
        state.refilledAt = now;
        if (state.tokens < 1) return Verdict::Excess;
        state.tokens -= 1;
        return Verdict::Run;
    }
    state.interval = budget.perSecond > 0 ? 1 / budget.perSecond : 0;
    // While a query is held a newer one replaces it, even when its time has come, so TakeDue gives
    // one answer.
    if (added || (state.held.empty() && now >= state.nextAnswer)) {
        state.nextAnswer = now + state.interval;
        return Verdict::Run;
    }
    if (state.held.empty()) ++heldCount;
    state.held.assign(message.begin(), message.end());
    state.heldOrder = arrivals++;
    return Verdict::Held;
}

}  // namespace engine
