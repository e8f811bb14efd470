#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace game::test {

// On the test character: the streamed set of its owner and the client side of the streaming
// messages world items need (spawn, amount change, despawn).
class ItemStreamer : public engine::NetworkBehaviour {
public:
    ItemStreamer();

    std::unordered_set<engine::Ref<engine::GameObject>> streamed;

    bool Streams(const engine::GameObject& object) const;
    void StreamEnter(engine::GameObject& worldItem);
    void StreamExit(engine::GameObject& worldItem);
    void SendAmount(engine::GameObject& worldItem, int newAmount);

    void TargetSpawnNewItem(const std::string& itemAssetName, float Ox, float Oy, float Oz,
                            std::int32_t _amount, const std::string& activeSkinName,
                            std::uint32_t curNetId);
    void TargetChangeItemAmount(std::uint32_t targetItemObjectId, std::int32_t newAmount);
    void TargetDespawnSomething(std::uint32_t targetNetId);
};

}  // namespace game::test
