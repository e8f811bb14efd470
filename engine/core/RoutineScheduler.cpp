#include "engine/core/RoutineScheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, double now,
                                      std::uint64_t frame) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->owner = owner;
    entry->root = std::move(routine);
    entry->chain = std::make_unique<RoutineChain>();
    Entry& added = *entry;
    entries.push_back(std::move(entry));
    // A routine runs at once up to its first wait, as a plain call would.
    added.running = true;
    added.root.Begin(*added.chain);
    added.running = false;
    Run(added, now, frame);
    RoutineHandle handle{added.id};
    Sweep();
    return handle;
}

void RoutineScheduler::Run(Entry& entry, double now, std::uint64_t frame) {
    RoutineChain& chain = *entry.chain;
    if (chain.failure) {
        try {
            std::rethrow_exception(chain.failure);
        } catch (const std::exception& e) {
            log.Error(std::string("routine failed: ") + e.what());
        } catch (...) {
            log.Error("routine failed");
        }
        entry.cancelled = true;
        return;
    }
    if (chain.done) {
        entry.cancelled = true;
        return;
    }
    // Turn the wait just set into a resume frame or time.
    entry.resumeFrame = frame + 1;
    entry.resumeAt = chain.wait.kind == RoutineWait::Kind::Seconds ? now + chain.wait.seconds : 0;
}

void RoutineScheduler::Resume(double now, std::uint64_t frame) {
    // Routines started during this pass wait for the next frame.
    const std::size_t count = entries.size();
    resuming = true;
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        Entry& entry = *entries[i];
        if (entry.cancelled || frame < entry.resumeFrame) continue;
        RoutineWait& wait = entry.chain->wait;
        if (wait.kind == RoutineWait::Kind::Seconds && now < entry.resumeAt) continue;
        if (wait.kind == RoutineWait::Kind::Until && !(wait.condition && wait.condition()))
            continue;
        wait = {};
        entry.running = true;
        entry.chain->leaf.resume();
        entry.running = false;
        if (!entry.cancelled) Run(entry, now, frame);
    }
    resuming = false;
    Sweep();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& entry : entries)
        if (entry->id == handle.id) entry->cancelled = true;
    Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& entry : entries)
        if (entry->owner == owner) entry->cancelled = true;
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry->id == handle.id && !entry->cancelled;
    });
}

std::size_t RoutineScheduler::Count() const {
    return std::count_if(entries.begin(), entries.end(),
                         [](const auto& entry) { return !entry->cancelled; });
}

void RoutineScheduler::Sweep() {
    // A routine that stops itself is freed once it has suspended, never while it runs; during
    // a resume pass the list keeps its positions until the pass ends.
    if (resuming) return;
    std::erase_if(entries, [](const auto& entry) { return entry->cancelled && !entry->running; });
}

}  // namespace engine
