#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/ui/PointerHandler.hpp"

namespace game {

class LookCamera;

// A touch panel that feeds the movement of the finger that pressed it into the pan and tilt of
// a look camera. Off a phone the camera reads the mouse axes itself. Nothing in the game places
// one yet.
class CameraControllerPanel : public engine::Component, public engine::PointerHandler {
public:
    bool pressed = false;
    bool isMobile = true;
    float sensitivity = 1;
    engine::Ref<LookCamera> lookCamera;

    void Configure(const engine::FieldReader& fields) override;
    unsigned HandledPointerEvents() const override { return Down | Up; }
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

protected:
    void Start() override;
    void Update() override;

private:
    int fingerId = -1;
};

}  // namespace game
