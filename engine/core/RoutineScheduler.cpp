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
    entries.emplace(added.id, std::move(entry));
    byOwner[owner].insert(added.id);
    // A routine runs at once up to its first wait, as a plain call would.
    added.running = true;
    added.root.Begin(*added.chain);
    added.running = false;
    const RoutineHandle handle{added.id};
    if (!added.cancelled) Run(added, now, frame);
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
        Cancel(entry);
        return;
    }
    if (chain.done) {
        Cancel(entry);
        return;
    }
    // Turn the wait just set into a resume frame or time.
    entry.resumeFrame = frame + 1;
    entry.resumeAt = chain.wait.kind == RoutineWait::Kind::Seconds ? now + chain.wait.seconds : 0;
    ++entry.serial;
    Queue(entry);
}

void RoutineScheduler::Queue(Entry& entry) {
    if (entry.chain->wait.kind == RoutineWait::Kind::Seconds)
        timers.push({entry.resumeAt, entry.id, entry.serial});
    else
        everyFrame.push_back(entry.id);
}

void RoutineScheduler::Resume(double now, std::uint64_t frame) {
    // The candidates of this frame: the routines looked at every frame and the timers that are
    // due. Routines started or put back to wait during this pass wait for the next frame.
    std::vector<std::uint64_t> due;
    due.swap(everyFrame);
    while (!timers.empty() && timers.top().at <= now) {
        const Timer timer = timers.top();
        timers.pop();
        const Entry* entry = Find(timer.id);
        if (entry && !entry->cancelled && entry->serial == timer.serial) due.push_back(timer.id);
    }
    std::sort(due.begin(), due.end());  // ids follow the order of starting
    resuming = true;
    for (const std::uint64_t id : due) {
        Entry* entry = Find(id);
        if (!entry || entry->cancelled) continue;
        RoutineWait& wait = entry->chain->wait;
        if (frame < entry->resumeFrame ||
            (wait.kind == RoutineWait::Kind::Until && !(wait.condition && wait.condition()))) {
            Queue(*entry);
            continue;
        }
        wait = {};
        entry->running = true;
        entry->chain->leaf.resume();
        entry->running = false;
        if (!entry->cancelled) Run(*entry, now, frame);
    }
    resuming = false;
    Sweep();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* entry = Find(handle.id); entry && !entry->cancelled) Cancel(*entry);
    Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (auto found = byOwner.find(owner); found != byOwner.end()) {
        const std::vector<std::uint64_t> ids(found->second.begin(), found->second.end());
        for (const std::uint64_t id : ids)
            if (Entry* entry = Find(id); entry && !entry->cancelled) Cancel(*entry);
    }
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle.id);
    return entry && !entry->cancelled;
}

void RoutineScheduler::Cancel(Entry& entry) {
    entry.cancelled = true;
    cancelled.push_back(entry.id);
    if (auto found = byOwner.find(entry.owner); found != byOwner.end()) {
        found->second.erase(entry.id);
        if (found->second.empty()) byOwner.erase(found);
    }
}

void RoutineScheduler::DropStaleTimers() {
    // Stopped routines leave their timers behind; once they outnumber the live routines the heap
    // is built again from the live ones.
    if (timers.size() <= 2 * entries.size() + 64) return;
    std::vector<Timer> live;
    while (!timers.empty()) {
        const Timer timer = timers.top();
        timers.pop();
        const Entry* entry = Find(timer.id);
        if (entry && !entry->cancelled && entry->serial == timer.serial) live.push_back(timer);
    }
    timers = decltype(timers)(std::greater<>(), std::move(live));
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    const auto found = entries.find(id);
    return found == entries.end() ? nullptr : found->second.get();
}

void RoutineScheduler::Sweep() {
    // A routine that stops itself is freed once it has suspended, never while it runs; during
    // a resume pass every entry stays until the pass ends.
    if (resuming || cancelled.empty()) return;
    std::vector<std::uint64_t> ids;
    ids.swap(cancelled);
    std::vector<std::unique_ptr<Entry>> freed;
    for (const std::uint64_t id : ids) {
        const auto found = entries.find(id);
        if (found == entries.end()) continue;
        if (found->second->running) {
            cancelled.push_back(id);
            continue;
        }
        freed.push_back(std::move(found->second));
        entries.erase(found);
    }
    DropStaleTimers();
    // Freeing a routine may run destructors that start or stop routines: the lists are whole
    // by then.
    freed.clear();
}

}  // namespace engine
