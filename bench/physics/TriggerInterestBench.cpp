// Trigger-based interest: 200 streaming volumes carried by moving characters over a world of
// still objects at one density. The world grows, the neighbourhood of each volume does not, so
// the cost per fixed step should stay flat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "bench/physics/StepCosts.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {
namespace {

// Measures a fixed step of a world in which moving trigger spheres pass over still boxes. Scene
// places the boxes at constant density, hangs one sphere under each character and runs a few steps
// before timing. Each timed step moves the characters and then advances the world, whose trigger
// callbacks keep the counts in Contacts. The cost per step goes to RecordStepCost under the object
// count, for comparison between sizes.
constexpr int kVolumes = 200;
constexpr float kVolumeRadius = 80;
constexpr float kAreaPerObject = 400;  // one still object per 20 x 20 units
constexpr float kSpeed = 4;            // units per second, a running character
constexpr float kPlayArea = 2000;      // the characters roam the middle of the map

// The count is right only while every enter is matched by one exit.
struct Contacts : Component {
    int inside = 0;
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerExit(Collider&) override { --inside; }
};

struct Scene {
    explicit Scene(int objects) {
        // 10,000 objects give a side of 2,000, exactly the play area, and 100,000 give about
        // 6,325, so characters roam over populated ground at both sizes.
        const float side = std::sqrt(objects * kAreaPerObject);
        Random random(11);
        for (int i = 0; i < objects; ++i) {
            GameObject& block = world.CreateObject("block");
            block.SetLayer(Layers::Block);
            block.GetTransform().SetPosition(
                {random.Range(-side / 2, side / 2), 0, random.Range(-side / 2, side / 2)});
            block.AddComponent<BoxCollider>().SetSize(
                {random.Range(1.f, 3.f), random.Range(1.f, 3.f), random.Range(1.f, 3.f)});
        }
        for (int i = 0; i < kVolumes; ++i) {
            GameObject& character = world.CreateObject("character");
            character.GetTransform().SetPosition({random.Range(-kPlayArea / 2, kPlayArea / 2), 1,
                                                  random.Range(-kPlayArea / 2, kPlayArea / 2)});
            // Being a child of the character, the volume follows it without being moved itself.
            GameObject& manager = world.CreateObject("player", &character);
            manager.SetLayer(Layers::PlayerManager);
            auto& volume = manager.AddComponent<SphereCollider>();
            volume.SetRadius(kVolumeRadius);
            volume.SetTrigger(true);
            contacts.push_back(&manager.AddComponent<Contacts>());
            const float heading = random.Range(0.f, 6.2831853f);
            characters.push_back({&character, Vec3(std::cos(heading), 0, std::sin(heading))});
        }
        for (int i = 0; i < 5; ++i) Step();  // first contacts and broadphase settling
    }

    void Step() {
        const float dt = static_cast<float>(world.GetClock().FixedDeltaTime());
        // Bound by reference, so a reversed direction is kept for the following steps.
        for (auto& [character, direction] : characters) {
            Transform& transform = character->GetTransform();
            Vec3 next = transform.Position() + direction * kSpeed * dt;
            // Turn back at the edge of the play area.
            if (std::abs(next.x) > kPlayArea / 2 || std::abs(next.z) > kPlayArea / 2) {
                // The character stands still for this step and walks back from the next. At x =
                // 999.95 a move of 0.08 would reach 1000.03, so it stays and then goes to 999.87.
                direction = -direction;
                next = transform.Position();
            }
            transform.SetPosition(next);
        }
        world.Step(world.GetClock().FixedDeltaTime());
    }

    // A circle of radius 80 covers about 20,106 square units, so at 400 per object roughly 50 box
    // centres lie inside.
    double AverageInside() const {
        double sum = 0;
        for (const Contacts* c : contacts) sum += c->inside;
        return sum / contacts.size();
    }

    World world{World::Role::Server, WorldOptions{.name = "bench", .logEcho = false}};
    std::vector<std::pair<GameObject*, Vec3>> characters;
    std::vector<Contacts*> contacts;
};

void BM_TriggerInterest(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Scene scene(objects);
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) scene.Step();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The library may call this function several times while settling on an iteration count; each
    // call overwrites the entry, so the last one stands.
    RecordStepCost(objects, seconds / state.iterations());
    state.counters["objects_per_volume"] = scene.AverageInside();
    state.counters["colliders"] =
        static_cast<double>(PhysicsWorld::Of(scene.world).ColliderCount());
}
BENCHMARK(BM_TriggerInterest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
