#include "engine/core/PhaseList.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"

namespace engine {

namespace {
constexpr std::size_t kFetchAhead = 4;
}

bool PhaseList::TakesPart(const Component& c) const {
    // OnEnable ran and OnDisable has not: enabled on an object active in the hierarchy.
    return c.*wants && c.started && c.enabledCalled && !c.destroyed;
}

void PhaseList::Join(Component& component) {
    if ((component.listedIn & bit) || !TakesPart(component)) return;
    component.listedIn |= bit;
    joining.push_back({component.order, &component});
}

void PhaseList::Run() {
    if (!joining.empty()) MergeJoining();
    // Joins during the loop go to `joining`, so the members stay where they are.
    const std::size_t count = members.size();
    bool left = false;
    for (std::size_t i = 0; i < count; ++i) {
        // The members lie all over memory: the flags of one a few places on are fetched while
        // this one runs.
        if (i + kFetchAhead < count) __builtin_prefetch(members[i + kFetchAhead].component);
        Component* c = members[i].component;
        if (!TakesPart(*c)) {
            left = true;
            continue;
        }
        (c->*call)();
        left |= !(c->*wants);
    }
    if (left) DropLeavers();
}

void PhaseList::MergeJoining() {
    auto earlier = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    std::sort(joining.begin(), joining.end(), earlier);
    const auto middle = static_cast<std::ptrdiff_t>(members.size());
    members.insert(members.end(), joining.begin(), joining.end());
    joining.clear();
    if (middle > 0 && members[middle].order < members[middle - 1].order)
        std::inplace_merge(members.begin(), members.begin() + middle, members.end(), earlier);
}

void PhaseList::DropLeavers() {
    std::erase_if(members, [&](const Entry& e) {
        if (TakesPart(*e.component)) return false;
        e.component->listedIn &= static_cast<std::uint8_t>(~bit);
        return true;
    });
}

void PhaseList::ForgetDestroyed() {
    auto gone = [](const Entry& e) { return e.component->destroyed; };
    std::erase_if(members, gone);
    std::erase_if(joining, gone);
}

}  // namespace engine
