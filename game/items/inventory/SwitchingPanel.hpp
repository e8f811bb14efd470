#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class CraftManager;
class InventoryManager;

// The two buttons that go from the craft menu to the inventory screen and back.
class SwitchingPanel : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<CraftManager> craftManager;

    void Switch();   // craft menu -> inventory screen
    void Switch1();  // inventory screen -> craft menu

protected:
    void Awake() override;

private:
    std::string switchButtonPath, switchButton1Path;
};

}  // namespace game
