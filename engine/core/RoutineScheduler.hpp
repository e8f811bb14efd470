#pragma once

#include <cstdint>
#include <memory>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"

namespace engine {

class Component;
class Log;

// Runs a world's routines once per frame, after the frame callbacks, in the order they were
// started. Routines that wait for a time sit in a timer heap until it comes; only those that
// wait for the next frame or for a condition are looked at every frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Log& log) : log(log) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine, double now, std::uint64_t frame);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Resume(double now, std::uint64_t frame);
    std::size_t Count() const { return entries.size() - cancelled.size(); }

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine root;
        std::unique_ptr<RoutineChain> chain;
        double resumeAt = 0;
        std::uint64_t resumeFrame = 0;
        std::uint64_t serial = 0;  // counts the waits; a timer of an older wait is stale
        bool running = false;
        bool cancelled = false;
    };
    struct Timer {
        double at;
        std::uint64_t id;
        std::uint64_t serial;
        bool operator>(const Timer& other) const {
            return at > other.at || (at == other.at && id > other.id);
        }
    };

    void Run(Entry& entry, double now, std::uint64_t frame);
    // Files the entry's current wait: in the timer heap or among the routines looked at every
    // frame.
    void Queue(Entry& entry);
    void Cancel(Entry& entry);
    Entry* Find(std::uint64_t id) const;
    void DropStaleTimers();
    void Sweep();

    Log& log;
    std::unordered_map<std::uint64_t, std::unique_ptr<Entry>> entries;
    std::unordered_map<const Component*, std::unordered_set<std::uint64_t>> byOwner;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers;
    std::vector<std::uint64_t> everyFrame;  // waiting for the next frame or for a condition
    std::vector<std::uint64_t> cancelled;   // stopped, not yet freed
    std::uint64_t nextId = 1;
    bool resuming = false;
};

}  // namespace engine
