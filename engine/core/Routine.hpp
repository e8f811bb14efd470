#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What the innermost step of a running routine waits for. The scheduler turns it into a frame
// or a time at which to resume.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Until };
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> condition;
};

// The state one started routine shares with every nested routine it awaits.
struct RoutineChain {
    std::coroutine_handle<> leaf;  // the innermost frame, resumed next
    RoutineWait wait;
    bool done = false;
    std::exception_ptr failure;
};

// A timed routine: a coroutine that reads as a sequence of steps.
//   Routine Blink() { while (true) { Toggle(); co_await WaitSeconds(0.5); } }
// Start one with Component::StartRoutine; inside one, `co_await Other()` runs a nested routine
// to its end.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineChain* chain = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (chain) chain->failure = std::current_exception();
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Awaiting a routine from a routine runs it in place.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // Starts this routine as the root of `chain`; runs it to its first wait.
    void Begin(RoutineChain& chain);
    bool Valid() const { return static_cast<bool>(handle); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().chain->wait = {RoutineWait::Kind::NextFrame, 0, {}};
    }
    void await_resume() const noexcept {}
};

// Resume on the first frame at least `seconds` of world time later (never the same frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().chain->wait = {RoutineWait::Kind::Seconds, seconds, {}};
    }
    void await_resume() const noexcept {}
};

// Resume on the first later frame in which `condition` holds. Awaited by name only:
//   WaitUntil loaded{[this] { return ready; }};
//   co_await loaded;
// GCC 12 destroys the temporaries of a co_await expression twice, which would free what the
// condition captured, so awaiting a temporary does not compile.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}

    WaitUntil& operator co_await() & { return *this; }
    WaitUntil& operator co_await() && = delete;

    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().chain->wait = {RoutineWait::Kind::Until, 0, std::move(condition)};
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition;
};

}  // namespace engine
