#pragma once

#include <memory>

namespace engine {

// An asynchronous instantiation in flight. Cancelling it (or losing its requester) means the
// copy is never made and the completion never runs.
class AssetRequest {
public:
    struct State {
        bool cancelled = false;
        bool done = false;
    };

    AssetRequest() = default;
    explicit AssetRequest(std::shared_ptr<State> state) : state(std::move(state)) {}

    void Cancel() const {
        if (state) state->cancelled = true;
    }
    bool IsDone() const { return state && state->done; }
    bool IsPending() const { return state && !state->done && !state->cancelled; }

private:
    std::shared_ptr<State> state;
};

}  // namespace engine
