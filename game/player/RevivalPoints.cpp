/*
 * Turns a set of bag references into the list for the panel, and finds one bag again by network id
 * when its cool-down must start. Both ways pass through the same filter for gone bags and the same
 * id lookup.
 */
#include "game/player/RevivalPoints.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/player/SleepingBagInfo.hpp"

namespace game {

namespace {
// A bag already being destroyed counts as gone, even though its reference still resolves.
engine::GameObject* Live(const engine::Ref<engine::GameObject>& bag) {
    engine::GameObject* object = bag.Get();
    return object && !object->IsDestroying() ? object : nullptr;
}

std::uint32_t NetIdOf(const engine::GameObject& object) {
    const auto* identity = object.GetComponent<engine::NetworkIdentity>();
    return identity ? identity->NetId() : 0;
}
}  // namespace

SleepingBagList RevivalPoints::Of(const Bags& bags) {
    std::vector<std::shared_ptr<SleepingBagInfoForClient>> points;
    for (const auto& bag : bags) {
        const engine::GameObject* object = Live(bag);
        if (!object) continue;
        auto point = std::make_shared<SleepingBagInfoForClient>();
        point->targetPos = object->GetTransform().Position();
        point->_sbNetId = NetIdOf(*object);
        const auto* info = object->GetComponent<SleepingBagInfo>();
        // A usable bag keeps the entry's default cool-down fields.
        if (info && info->coolDownTime >= 1) {
            point->_isOnCoolDown = true;
            point->_coolDownTime = info->coolDownTime;
        }
        points.push_back(std::move(point));
    }
    return SleepingBagList(std::move(points));
}

void RevivalPoints::StartCoolDown(const Bags& bags, std::uint32_t targetSBNetId) {
    // NetIdOf gives 0 for a bag without an identity, so a search for 0 would match such a bag.
    if (targetSBNetId == 0) return;
    for (const auto& bag : bags) {
        engine::GameObject* object = Live(bag);
        if (!object || NetIdOf(*object) != targetSBNetId) continue;
        if (auto* info = object->GetComponent<SleepingBagInfo>()) info->StartCoolDown();
        return;
    }
}

}  // namespace game
