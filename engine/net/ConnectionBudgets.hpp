#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "engine/net/CallBudget.hpp"

namespace engine {

// The budgets of one connection's commands (CallBudget), one state per call key.
class ConnectionBudgets {
public:
    enum class Verdict {
        Run,     // carry it out now
        Held,    // a query answered too recently: kept (in place of one kept before) for later
        Excess,  // an action over its budget: dropped, and counted by the caller
    };

    // `message` is the whole incoming message, kept when a query is held.
    Verdict Admit(std::uint32_t callKey, const CallBudget& budget, double now,
                  std::span<const std::uint8_t> message);
    // Calls take(std::vector<std::uint8_t>&&) for each held query whose time has come, in the
    // order they arrived; each counts as answered now.
    template <class Take>
    void TakeDue(double now, Take&& take);
    bool Holds() const { return heldCount > 0; }

private:
    struct State {
        double tokens = 0;
        double refilledAt = 0;
        double nextAnswer = 0;
        double interval = 0;
        std::uint64_t heldOrder = 0;
        std::vector<std::uint8_t> held;  // empty: nothing held
    };

    std::map<std::uint32_t, State> states;
    std::uint64_t arrivals = 0;
    int heldCount = 0;
    std::vector<std::pair<std::uint64_t, State*>> ready;  // kept: TakeDue runs every frame
};

template <class Take>
void ConnectionBudgets::TakeDue(double now, Take&& take) {
    if (heldCount == 0) return;
    ready.clear();
    for (auto& [key, state] : states)
        if (!state.held.empty() && now >= state.nextAnswer)
            ready.emplace_back(state.heldOrder, &state);
    std::sort(ready.begin(), ready.end());
    for (auto& [order, state] : ready) {
        std::vector<std::uint8_t> message = std::move(state->held);
        state->held.clear();
        state->nextAnswer = now + state->interval;
        --heldCount;
        take(std::move(message));
    }
}

}  // namespace engine
