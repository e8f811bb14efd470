#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/input/Joystick.hpp"
#include "engine/present/render/FollowView.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game::test {

inline void LoadCharacterAnimators(engine::World& world) {
    engine::Presentation::Of(world).Animators().LoadFolder(std::filesystem::path(FH_SOURCE_DIR) /
                                                           "data/present/animators");
}

inline engine::GameObject& MakeBox(engine::World& world, const std::string& name,
                                   const engine::Vec3& center, const engine::Vec3& size,
                                   int layer = engine::Layers::Terrain, bool trigger = false) {
    engine::GameObject& object = world.CreateObject(name);
    object.SetLayer(layer);
    object.GetTransform().SetPosition(center);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return object;
}

// The height a standing character's feet rest at on a floor whose top is y = 0 (the capsule
// keeps a contact gap, and its bottom lies a little above the object's origin).
inline float RestingFeetHeight(engine::World& world) {
    engine::GameObject& probe = world.CreateObject("Probe");
    probe.GetTransform().SetPosition({50, 0.5f, 50});
    auto& capsule = probe.AddComponent<engine::CharacterController>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(MobileCharacterController::kStandingHeight);
    capsule.SetCenter(MobileCharacterController::StandingCenter());
    for (int i = 0; i < 30; ++i) capsule.Move({0, -0.2f, 0});
    const float height = probe.GetTransform().Position().y;
    world.Destroy(&probe);
    return height;
}

// Drives a joystick through a real finger: down on its centre, then moved to `value` (-1..1 on
// each axis), or lifted for zero.
class StickDriver {
public:
    StickDriver(engine::Input& input, engine::Joystick& stick, int finger = 7)
        : input(input), stick(stick), finger(finger) {}

    void Set(engine::Vec2 value) {
        const engine::Rect rect =
            stick.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        const float radius = std::min(rect.width, rect.height) / 2;
        if (value == engine::Vec2(0)) {
            if (down) input.TouchUp(finger, rect.Center());
            down = false;
            return;
        }
        if (!down) input.TouchDown(finger, rect.Center());
        down = true;
        input.TouchMove(finger, rect.Center() + value * radius);
    }

private:
    engine::Input& input;
    engine::Joystick& stick;
    int finger;
    bool down = false;
};

// An owner's character on the client, offline, with the real physics and the headless
// presentation: a 1000 x 800 screen, the authored animator controllers, the character's
// on-screen controls. The floor (when wanted) is a box whose top is y = 0.
class CharacterFixture : public ::testing::Test {
protected:
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
    engine::Presentation& presentation = engine::Presentation::Of(world);
    engine::Input& input = presentation.GetInput();

    CharacterFixture() {
        presentation.GetScreen().SetResolution(1000, 800, false);
        LoadCharacterAnimators(world);
    }

    void AddFloor() { MakeBox(world, "Floor", {0, -0.5f, 0}, {400, 1, 400}); }

    // Makes the character with its feet at `feet`; it starts on the next frame.
    void MakeCharacter(const engine::Vec3& feet) {
        body = &world.CreateObject("Character");
        body->GetTransform().SetPosition(feet);
        CharacterRig::AddBody(*body);
        controls = CharacterRig::AddOwnerControls(*body);
        mobile = body->GetComponent<MobileCharacterController>();
        addition = body->GetComponent<MCAdditionController>();
        animator = body->GetComponent<engine::Animator>();
        controller = body->GetComponent<engine::CharacterController>();
        stick.emplace(input, *controls.joystick);
    }

    // The height the character's feet rest at on the floor.
    float RestHeight() {
        if (restHeight < 0) restHeight = RestingFeetHeight(world);
        return restHeight;
    }

    void Frame() { world.Step(1.0 / 60); }
    void Run(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) Frame();
    }
    engine::Vec3 Feet() const { return body->GetTransform().Position(); }
    engine::Vec3 Flat(engine::Vec3 v) const { return {v.x, 0, v.z}; }

    // Speed over the ground, measured over `seconds`.
    float GroundSpeed(double seconds = 0.5) {
        const engine::Vec3 from = Feet();
        Run(seconds);
        return glm::length(Flat(Feet() - from)) / float(seconds);
    }

    // The last landing that counted as a fall, as the log tells it.
    struct FallReport {
        float height = 0;
        int damage = 0;
    };
    std::optional<FallReport> LastFall() {
        std::optional<FallReport> last;
        for (const auto& entry : world.GetLog().Entries()) {
            if (entry.text.rfind("Fall height ", 0) != 0) continue;
            FallReport report;
            report.height = std::stof(entry.text.substr(12));
            const auto at = entry.text.find(", damage ");
            if (at != std::string::npos) report.damage = std::stoi(entry.text.substr(at + 9));
            last = report;
        }
        return last;
    }

    void RemoveCharacter() {
        world.Destroy(body);
        world.Destroy(&controls.canvas->GetGameObject());
        world.Destroy(&controls.followView->GetGameObject());
        body = nullptr;
    }

    engine::GameObject* body = nullptr;
    OwnerControls controls;
    MobileCharacterController* mobile = nullptr;
    MCAdditionController* addition = nullptr;
    engine::Animator* animator = nullptr;
    engine::CharacterController* controller = nullptr;
    std::optional<StickDriver> stick;
    float restHeight = -1;
};

}  // namespace game::test
