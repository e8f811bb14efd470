/*
 * Hands control between nested routines by returning the handle to resume next, so awaiting and
 * finishing do not deepen the stack. The chain's leaf moves with each switch, because that is the
 * frame the scheduler resumes.
 */
#include "engine/core/Routine.hpp"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.continuation) {
        promise.chain->leaf = promise.continuation;
        return promise.continuation;
    }
    promise.chain->done = true;
    // Only the root has no continuation; control goes back to whoever resumed the chain.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& promise = handle.promise();
    promise.chain = parent.promise().chain;
    promise.continuation = parent;
    promise.chain->leaf = handle;
    return handle;
}

void Routine::Begin(RoutineChain& chain) {
    handle.promise().chain = &chain;
    chain.leaf = handle;
    handle.resume();
}

}  // namespace engine
