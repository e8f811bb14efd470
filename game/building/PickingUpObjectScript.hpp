#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/ui/PointerHandler.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class BuildingToolsScript;
class ShowTargetHealth;

// The hold-to-pick-up button: held for `requiredHoldTime` on a deployable that can be picked
// up, it asks once; released earlier, nothing.
class PickingUpObjectScript : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float RequiredHoldTime = 2;

    // Authored fields: child paths "progressBar" (a radial fill) and "radialMenu".
    void Configure(const engine::FieldReader& fields) override;

    unsigned HandledPointerEvents() const override { return Down | Up; }
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

    engine::Ref<engine::Image> progressBar;  // filled from 0 to 100 percent
    engine::Ref<engine::GameObject> radialMenu;
    engine::Ref<BuildingToolsScript> buildingToolsScript;
    engine::Ref<ShowTargetHealth> showTargetHealth;
    bool isHolding = false;
    float holdTime = 0;
    float requiredHoldTime = RequiredHoldTime;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ResetHold();
    void Show(float percent);

    std::string progressPath, radialPath;
};

}  // namespace game
