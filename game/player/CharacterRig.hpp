#pragma once

#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Camera;
class Canvas;
class FollowView;
class GameObject;
class Image;
class Joystick;
}  // namespace engine

namespace game {

class HitMaker;
class JumpMaker;
class MobileCharacterController;

// The owner's on-screen controls and views, as AddOwnerControls made them.
struct OwnerControls {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<JumpMaker> jumpButton;         // "JumpButton", Space on a desktop
    engine::Ref<engine::Button> crouchButton;  // "CrouchButton", C on a desktop
    engine::Ref<engine::Button> aimButton;     // "AimButton"
    engine::Ref<HitMaker> hitButton;           // "Hit", the mouse button while looking
    engine::Ref<engine::Image> crosshair;
    engine::Ref<engine::Image> compass;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::FollowView> followView;
    engine::Ref<engine::FollowView> aimView;
};

// Puts a character together in code: what its template does not carry yet.
//
//   AddBody(character) on every copy (server and clients): the capsule controller at standing
//   size, the feet point "GroundTarget", the camera root "CameraRoot", MobileCharacterController
//   and the aim addition (off); on clients also a model of authored low-poly parts under "Model"
//   with the animator playing the "Character" controller, and the animation of copies that others
//   move. Parts the object already has are kept.
//
//   AddOwnerControls(character) on the owning client once it owns the copy: the template's camera
//   (or the main camera, made when the scene has none), the follow and aim views, the template's
//   canvas (or a new one) with the joystick and the jump, crouch and aim buttons, the crosshair and
//   the compass, the desktop keys, and switches the character controller on.
class CharacterRig {
public:
    // The template's last two children: the player's camera and on-screen interface. Parts
    // added in code go before them.
    static constexpr const char* CameraChild = "PlayerCamera";
    static constexpr const char* CanvasChild = "PlayerCanvas";

    static void AddBody(engine::GameObject& character);
    static OwnerControls AddOwnerControls(engine::GameObject& character);

private:
    static void AddModel(engine::GameObject& character);
};

}  // namespace game
