// The owner's phone reports what its shots and arrows met, and sends their visuals.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {
namespace {

// Climbs from the struck object to its parents, so a hit on a child part still reports the id of
// the whole. An id of 0 means nothing streamed was met, and the callers send nothing for it.
std::uint32_t StreamedIdOf(const engine::GameObject& object) {
    const auto* identity = object.GetComponentInParent<MyNetworkIdentity>();
    return identity ? identity->netId : 0;
}

}  // namespace

void MobileCharacterController::ReportRangedHit(engine::GameObject& target, int damage,
                                                int lootDamage, int weaponId, bool arrow) {
    if (!NetIdentity()) return;
    if (target.Layer() == engine::Layers::Player) {
        const HitBox* box = target.GetComponent<HitBox>();
        const auto* owner = target.GetComponentInParent<engine::NetworkIdentity>();
        if (!box || !owner) return;
        // The product is cut toward zero: 25 * 1.5 = 37.5 is reported as 37. The server's
        // MostToPlayer truncates too and grants one point of slack.
        const int dealt = static_cast<int>(static_cast<float>(damage) * box->coefficient);
        HitEffects(dealt);
        SendCommand(&MobileCharacterController::CmdIntermediary, dealt, owner->NetId(),
                    myNickName + std::string(KillSuffix));
        return;
    }
    if (target.Layer() == engine::Layers::Block) {
        // An arrow that meets a block sends nothing, and the return below still keeps it from the
        // later tests.
        if (const std::uint32_t id = StreamedIdOf(target); id && !arrow)
            SendCommand(&MobileCharacterController::CmdHitBlock, id, std::int32_t{weaponId});
        return;
    }
    if (target.Layer() == engine::Layers::PlacementObject) {
        if (target.CompareTag("Loot") || target.CompareTag("DeadBody")) return;
        const engine::GameObject* object = &target;
        // For a shot, the search for the id starts at the door's parent, so an identity on the
        // leaf itself is passed over. An arrow's search starts at the leaf.
        if (!arrow && target.CompareTag("DoorIn") && target.Parent()) object = target.Parent();
        if (const std::uint32_t id = StreamedIdOf(*object))
            SendCommand(&MobileCharacterController::CmdHitObject, id, std::int32_t{weaponId});
        return;
    }
    // Reached only by targets on none of the three layers above. The box gets lootDamage as it is,
    // with no hit-box coefficient.
    if (target.CompareTag("BreakingObject"))
        if (const std::uint32_t id = StreamedIdOf(target))
            SendCommand(&MobileCharacterController::CmdHitLootBox2, id, std::int32_t{lootDamage});
}

void MobileCharacterController::SendSpawnBullet(const engine::Vec3& startPos,
                                                const engine::Vec3& direction,
                                                const engine::Vec3& hitPos) {
    if (NetIdentity())
        SendCommand(&MobileCharacterController::CmdSpawnBullet, startPos, direction, hitPos);
}

void MobileCharacterController::SendSpawnArrow(const std::vector<engine::Vec3>& trajectory) {
    if (NetIdentity())
        SendCommand(&MobileCharacterController::CmdSpawnArrow, PointList(trajectory));
}

}  // namespace game
