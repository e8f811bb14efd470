#pragma once

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// The spawn calls of world streaming, one per kind of copy a client builds; each sends the
// object's pose and network id with the asset key and the flags named. The player object sends
// them to its owning client.
class StreamSpawnCalls {
public:
    virtual ~StreamSpawnCalls() = default;
    virtual void SpawnNewBlock(const engine::GameObject& object, const std::string& key,
                               std::uint32_t netId) = 0;
    virtual void SpawnNewGrave(const engine::GameObject& object, const std::string& key,
                               std::uint32_t netId) = 0;
    virtual void SpawnNewFurnace(const engine::GameObject& object, const std::string& key,
                                 bool isOn, std::uint32_t netId) = 0;
    virtual void SpawnNewObject(const engine::GameObject& object, const std::string& key,
                                std::uint32_t netId) = 0;
    // With the object's full rotation instead of its yaw.
    virtual void SpawnNewObjectFullRot(const engine::GameObject& object, const std::string& key,
                                       std::uint32_t netId) = 0;
    virtual void SpawnNewDoor(const engine::GameObject& object, const std::string& key,
                              std::uint32_t netId, bool haveCodeLock, bool open) = 0;
    virtual void SpawnNewItem(const engine::GameObject& object, const std::string& key,
                              std::int32_t amount, const std::string& activeSkinName,
                              std::uint32_t netId) = 0;
    virtual void SpawnNewBush(const engine::GameObject& object, const std::string& key,
                              bool onCoolDown, std::uint32_t netId) = 0;
    virtual void SpawnNewLootBox(const engine::GameObject& object, const std::string& key,
                                 std::uint32_t netId) = 0;
};

}  // namespace game
