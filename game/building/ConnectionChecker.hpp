#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class BlockInfo;

// The short-lived trigger probe of a new block (a child tagged with its kind: "Base", "Wall",
// "Door", "Ceiling" or "Stairs"). On the server it links the block with the blocks it touches,
// then has the block compute its stability; it goes 3 s after it starts.
class ConnectionChecker : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Ref<BlockInfo> curBLockInfo;  // the block that owns the probe: its nearest parent's

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine GoAfter(double seconds);
    engine::Routine SettleAndCompute();
};

}  // namespace game
