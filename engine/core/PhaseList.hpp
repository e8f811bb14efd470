#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components that take part in one update phase (FixedUpdate, Update or LateUpdate), in the
// order they were added to their objects. Only started components that are enabled on an active
// object and have the callback are kept, so that a world full of idle, inactive or callback-less
// components costs nothing per phase. A component joins when it starts or is enabled again; it
// leaves when a run finds it disabled, deactivated, destroyed or without the callback.
class PhaseList {
public:
    using Wants = bool Component::*;
    using Call = void (Component::*)();

    // `bit` marks the components listed here (each phase has its own).
    PhaseList(Wants wants, Call call, std::uint8_t bit) : wants(wants), call(call), bit(bit) {}

    // Lists the component if it takes part and is not listed yet; it runs from the next run on.
    void Join(Component& component);
    // Calls every listed component that still takes part, in order. Components that join during
    // the run wait for the next one.
    void Run();
    // Lets go of destroyed components before they are freed.
    void ForgetDestroyed();

private:
    struct Entry {
        std::uint64_t order;
        Component* component;
    };
    bool TakesPart(const Component& component) const;
    void MergeJoining();
    void DropLeavers();

    Wants wants;
    Call call;
    std::uint8_t bit;
    std::vector<Entry> members;  // by order
    std::vector<Entry> joining;  // since the last run, any order
};

}  // namespace engine
