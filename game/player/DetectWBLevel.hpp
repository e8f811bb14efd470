#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class CraftManager;

// The crafting zone of a workbench (a trigger collider on the same object): the owner's own
// character inside it may craft what needs a workbench of this level.
class DetectWBLevel : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    std::int32_t WorkBenchLevel = 0;
    engine::Ref<CraftManager> craftManager;  // the one that entered last

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
