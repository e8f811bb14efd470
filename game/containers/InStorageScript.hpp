#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/SlotData.hpp"

namespace game {

class ObjectInfo;

// A storage box's slots. Only the server's copy holds contents: it numbers and empties its slots
// when it starts, lists itself in the storage registry, and spills what it holds into a loot bag
// when the box is destroyed in play.
class InStorageScript : public engine::Component {
public:
    // Authored field: "capacity", the number of slots.
    void Configure(const engine::FieldReader& fields) override;

    // Whether the box's removal has begun: puts and takes are refused from then on.
    bool BeingDestroyed() const;

    std::vector<SlotData> cabinetStorageList;
    std::int32_t EmptySlots = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<ObjectInfo> record;
    bool registered = false;
};

}  // namespace game
