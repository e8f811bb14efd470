#include "tests/building/BuildingWorld.hpp"

#include "engine/net/NetworkServer.hpp"

namespace game::test {
namespace {

constexpr float kFloor = 1;  // top of a foundation standing on the ground
constexpr float kStorey = 3;

}  // namespace

GridSlot Foundation(int i, int j) {
    return {"Block_Foundation", {3.f * i, 0.5f, 3.f * j}};
}

GridSlot NorthWall(int i, int j, int level) {
    return {"Block_Wall", {3.f * i, kFloor + 1.5f + kStorey * level, 3.f * j + 1.5f}};
}

GridSlot EastWall(int i, int j, int level) {
    return {"Block_Wall", {3.f * i + 1.5f, kFloor + 1.5f + kStorey * level, 3.f * j}, 90};
}

GridSlot Ceiling(int i, int j, int level) {
    return {"Block_Ceiling", {3.f * i, kFloor + kStorey * (level + 1) + 0.1f, 3.f * j}};
}

GridSlot Stairs(int i, int j, int level) {
    const float floor = level == 0 ? kFloor : kFloor + kStorey * level + 0.2f;
    return {"Block_Stairs", {3.f * i, floor + 1.5f, 3.f * j}};
}

BuildingWorld::BuildingWorld() {
    WorldObjectStreaming::Install(Server(), this);
}

BuildingWorld::~BuildingWorld() {
    WorldObjectStreaming::Install(Server(), nullptr);
}

engine::Ref<BlockInfo> BuildingWorld::Place(const GridSlot& slot) {
    engine::GameObject* object = engine::NetworkServer::Of(Server()).Spawn(
        slot.key, slot.position, engine::EulerDegrees(0, slot.yaw, 0), {.hidden = true});
    engine::Ref<BlockInfo> block(object ? object->GetComponent<BlockInfo>() : nullptr);
    Run(3.2);
    return block;
}

void BuildingWorld::Run(double seconds) {
    Server().Run(seconds, 0.05);
}

void BuildingWorld::RemoveWorldObject(engine::GameObject& object) {
    engine::NetworkServer::Of(Server()).Destroy(object);
}

}  // namespace game::test
