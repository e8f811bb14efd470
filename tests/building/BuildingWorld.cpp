/*
 * Sets up a server world without players and steps it by hand. The slot helpers turn a cell and
 * storey into a template key and pose; the placing methods spawn through the network server, fill
 * in owner and support where needed, and then run the world so that timed work is done before they
 * return. The fixture installs itself as the world streaming and collects spills through a
 * recorder, while its GameManager sits on an inactive object that also serves as the ground.
 */
#include "tests/building/BuildingWorld.hpp"

#include <chrono>

#include "engine/net/NetworkServer.hpp"
#include "game/building/BuildingUpkeep.hpp"
#include "game/core/StorageSpill.hpp"
#include "game/world/GameManager.hpp"

namespace game::test {
namespace {

constexpr float kFloor = 1;  // top of a foundation standing on the ground
constexpr float kStorey = 3;

// The loot-bag maker's place: records what a spill would put in the bag.
class SpillRecorder : public engine::Component, public StorageSpill {
public:
    // Points at the fixture's list and must be set before the first spill.
    std::vector<std::vector<SlotData>>* spills = nullptr;
    void SpillIntoLootBag(const engine::Vec3&, const engine::Quat&,
                          std::vector<SlotData> entries) override {
        spills->push_back(std::move(entries));
    }
};

}  // namespace

GridSlot Foundation(int i, int j) {
    return {"Block_Foundation", {3.f * i, 0.5f, 3.f * j}};
}

// The centre is half a wall above its floor: NorthWall(3, 0, 1) lies at (9, 5.5, 1.5).
GridSlot NorthWall(int i, int j, int level) {
    return {"Block_Wall", {3.f * i, kFloor + 1.5f + kStorey * level, 3.f * j + 1.5f}};
}

GridSlot EastWall(int i, int j, int level) {
    return {"Block_Wall", {3.f * i + 1.5f, kFloor + 1.5f + kStorey * level, 3.f * j}, 90};
}

// Rests on the walls of its own storey, hence level + 1: Ceiling(3, 4, 1) lies at y = 7.1.
GridSlot Ceiling(int i, int j, int level) {
    return {"Block_Ceiling", {3.f * i, kFloor + kStorey * (level + 1) + 0.1f, 3.f * j}};
}

GridSlot Stairs(int i, int j, int level) {
    // Upper stairs start 0.2 above the wall tops, on the ceiling's upper face: level 1 gives a
    // floor of 4.2 and a centre of 5.7.
    const float floor = level == 0 ? kFloor : kFloor + kStorey * level + 0.2f;
    return {"Block_Stairs", {3.f * i, floor + 1.5f, 3.f * j}};
}

BuildingWorld::BuildingWorld() {
    WorldObjectStreaming::Install(Server(), this);
    auto& recorder = Server().CreateObject("LootBags").AddComponent<SpillRecorder>();
    recorder.spills = &spills;
    StorageSpill::Install(recorder, recorder);
    // The world object, asleep: the tests run its half-hourly pass themselves.
    ground = &Server().CreateObject("World", nullptr, false);
    manager = &ground->AddComponent<GameManager>();
    manager->SetUpkeepRegistry(&BuildingUpkeep::Of(Server()));
}

void BuildingWorld::HalfHour() {
    using namespace std::chrono;
    // Counted up first, so the first call lands five seconds past 00:30 and the second past 01:00.
    ++halfHours;
    const auto local = sys_days{2025y / March / 14} + minutes(30 * halfHours) + seconds(5);
    Server().GetClock().UseSimulatedWallClock(local, minutes(0));
    manager->CheckTime();
    Run(0.1);
}

BuildingWorld::~BuildingWorld() {
    // Must happen here: `join` and its world are destroyed after this body and would otherwise
    // keep a pointer to a dead fixture.
    WorldObjectStreaming::Install(Server(), nullptr);
}

engine::Ref<BlockInfo> BuildingWorld::Place(const GridSlot& slot) {
    engine::GameObject* object = engine::NetworkServer::Of(Server()).Spawn(
        slot.key, slot.position, engine::EulerDegrees(0, slot.yaw, 0), {.hidden = true});
    engine::Ref<BlockInfo> block(object ? object->GetComponent<BlockInfo>() : nullptr);
    Run(3.2);
    return block;
}

engine::Ref<BuildingAreaScript> BuildingWorld::PlaceCabinet(const engine::Vec3& at,
                                                            const std::string& owner) {
    engine::GameObject* object = engine::NetworkServer::Of(Server()).Spawn(
        "Deploy_Cabinet", at, engine::Identity(), {.hidden = true});
    if (!object) return {};
    auto* area = object->GetComponent<BuildingAreaScript>();
    // Owner and support are filled in before the support test and the first step.
    area->ownerAccountID = owner;
    auto* record = object->GetComponent<ObjectInfo>();
    record->ownerClientID = owner;
    record->attachedBlock = ground;
    record->CheckAttachedBlock();
    Run(0.1);
    return area;
}

engine::Ref<ObjectInfo> BuildingWorld::PlaceObject(const std::string& key, const engine::Vec3& at,
                                                   engine::GameObject* support,
                                                   const std::string& owner) {
    engine::GameObject* object =
        engine::NetworkServer::Of(Server()).Spawn(key, at, engine::Identity(), {.hidden = true});
    if (!object) return {};
    // Taken as a Ref before the test and the run, so it reads as empty if the object is destroyed
    // by them.
    engine::Ref<ObjectInfo> record(object->GetComponent<ObjectInfo>());
    record->ownerClientID = owner;
    record->attachedBlock = support;
    record->CheckAttachedBlock();
    Run(0.1);
    return record;
}

void BuildingWorld::Run(double seconds) {
    // Fixed steps of 0.05 s, so Run(0.1) is two steps.
    Server().Run(seconds, 0.05);
}

void BuildingWorld::RemoveWorldObject(engine::GameObject& object) {
    engine::NetworkServer::Of(Server()).Destroy(object);
}

}  // namespace game::test
