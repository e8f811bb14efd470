#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"

namespace game {

// Part of a node object's template: its full health and name, and on a client the node's health
// as last sent (the gathering hit and the target panel read it). The node's animator reaches the
// effects by name: the events "CrumbledObj" and "TreeFall" (its int parameter is the node index).
class ResourceHealth : public engine::Component {
public:
    static constexpr float TempAudioRange = 35;
    static constexpr float CrumbleVolume = 2;
    static constexpr float CrumbleEffectRise = 0.3f;
    static constexpr float FallDepth = 1000;
    static constexpr double FallSeconds = 35;
    static constexpr float FallenHealth = 10000;  // out of reach of any tool while down

    ResourceHealth();
    void Configure(const engine::FieldReader& fields) override;

    // The break sound and the destroy effect at the node, each only when the template names one.
    void CrumbledObj();
    // A temporary "TempAudioPlayer" at `position` playing `clip`, removed when the clip ends.
    void PlayAudioAtDistance(std::string_view clip, const engine::Vec3& position, float volume);
    // Sinks the node out of sight for FallSeconds and brings it back at full health. A fall while
    // one is under way is ignored, so the node always returns to its standing height.
    void TreeFall(std::int32_t targetIndex);

    float startHealth = 500;
    float health = 500;
    std::string name;
    float destroyTime = 3;
    std::string destroyFX;       // effect template key
    std::string FallBreakSound;  // sound clip name
    bool needRespawn = false;
    float previousValue = 0;

private:
    engine::Routine Fall(std::int32_t targetIndex);
    void SetHeight(float y);
    void SendHeight(std::int32_t targetIndex, float y);

    engine::RoutineHandle falling;
};

}  // namespace game
