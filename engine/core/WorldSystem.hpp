#pragma once

namespace engine {

class World;

// A layer that takes part in a world's frame: the network endpoint and the physics world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Start of the frame, before anything else (deliver network messages).
    virtual void BeforeFrame(World&) {}
    // Each fixed step, after the components' FixedUpdate (physics, trigger events).
    virtual void FixedStep(World&) {}
    // End of the frame, after end-of-frame destruction (send queued messages).
    virtual void AfterFrame(World&) {}
};

}  // namespace engine
