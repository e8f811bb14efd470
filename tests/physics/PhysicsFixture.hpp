/*
 * Gives each physics test a world of its own with helpers that build objects carrying one
 * collider. Queries can run right after an object is made or moved, while trigger events are
 * collected by taking a FixedStep.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {

// Writes every trigger event its object receives as "enter:<other object>" / "exit:<other>".
class TriggerLog : public Component {
public:
    explicit TriggerLog(std::vector<std::string>& lines) : lines(lines) {}
    void OnTriggerEnter(Collider& other) override { lines.push_back("enter:" + Name(other)); }
    void OnTriggerExit(Collider& other) override { lines.push_back("exit:" + Name(other)); }

private:
    // The receiver's name comes first: a "ladder" entered by "player" logs "enter:ladder<player".
    std::string Name(Collider& other) const {
        return GetGameObject().Name() + "<" + other.GetGameObject().Name();
    }
    // Held by reference, so the vector must outlive the component, its last exit included.
    std::vector<std::string>& lines;
};

class PhysicsFixture : public ::testing::Test {
protected:
    World world{World::Role::Server, WorldOptions{.name = "physics", .logEcho = false}};
    // Initialised from world, which therefore has to be declared first.
    PhysicsWorld& physics = PhysicsWorld::Of(world);

    GameObject& MakeBox(const std::string& name, const Vec3& position, const Vec3& size,
                        int layer = Layers::Default, bool trigger = false) {
        GameObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        // Full edge lengths: Vec3(1) at x = 5 spans 4.5 to 5.5.
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }

    GameObject& MakeSphere(const std::string& name, const Vec3& position, float radius,
                           int layer = Layers::Default, bool trigger = false) {
        GameObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return object;
    }

    void FixedStep() { world.Step(world.GetClock().FixedDeltaTime()); }

    // Objects go while the fixtures' logs still exist (their last exits are written there).
    void TearDown() override {
        // A derived fixture's members are destroyed before this class's world, so leaving the
        // objects to the world's destructor would be too late for logs kept there.
        for (GameObject* root : world.RootObjects()) world.Destroy(root);
        FixedStep();
    }
};

}  // namespace engine
