#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"

namespace engine {

class Component;
class Log;

// Runs a world's routines once per frame, after the frame callbacks.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Log& log) : log(log) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine, double now, std::uint64_t frame);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Resume(double now, std::uint64_t frame);
    std::size_t Count() const;

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine root;
        std::unique_ptr<RoutineChain> chain;
        double resumeAt = 0;
        std::uint64_t resumeFrame = 0;
        bool running = false;
        bool cancelled = false;
    };

    void Run(Entry& entry, double now, std::uint64_t frame);
    void Sweep();

    Log& log;
    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t nextId = 1;
    bool resuming = false;
};

}  // namespace engine
