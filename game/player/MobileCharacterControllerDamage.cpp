// Damage to players and their death, decided on the server; the phone's effects of both.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/DeathHub.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/KillChatManager.hpp"
#include "game/player/MeleeArmour.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/world/GameManager.hpp"

namespace game {
namespace {

// Server: when each account's last suicide was accepted.
struct SuicideTimes {
    // Keyed by account, not by character, so a player who gets a new body is still held to the
    // cooldown of the old one. An account with no entry has had no suicide accepted yet.
    std::map<std::string, double> last;
};

// The causes a player may name for damage to their own character. CmdIntermediary drops a self-hit
// with any other text, because the cause ends up in the kill feed and the death record.
bool IsOwnCause(const std::string& cause) {
    return cause == MobileCharacterController::FallCause ||
           cause == MobileCharacterController::SuicideCause ||
           cause == MobileCharacterController::CodeLockCause;
}

// Scans the records by index until ByIndex gives null, so the one return inside the loop serves
// both the match and the end of the list. Id 0 is refused first; otherwise it would match any
// record whose character id is 0.
std::shared_ptr<PlayerInfo> RecordOfCharacter(engine::World& world, std::uint32_t characterId) {
    const PlayerRecords* records = PlayerRecords::Of(world);
    if (!records || characterId == 0) return nullptr;
    for (int i = 0;; ++i) {
        std::shared_ptr<PlayerInfo> record = records->ByIndex(i);
        if (!record || record->playerCharacterId == characterId) return record;
    }
}

}  // namespace

// Works out the highest damage and the range the server accepts for a melee hit, from its own view
// of the hand and not from what the phone sent. The empty result is the refusal. The cast drops
// the fraction: a product of 18.75 gives a limit of 18, so a report of 19 is turned down.
MobileCharacterController::MeleeBound MobileCharacterController::SwingBound() const {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model =
        hotBar ? hotBar->HandModel(hotBar->ActiveModelIndex()) : nullptr;
    if (!model) return {};
    if (model->Name() == QuickslotInventory::FistName)
        return {true, static_cast<int>(dmgByPunch * MaxHitBoxCoefficient), 0};
    // The server's note of the swing's item, while its model is the one shown.
    const Inventory_Script* swing = hotBar->swingItem;
    // The note is written by CmdCheckDurability and can outlive a change of tool. Comparing its
    // hand model name with the shown model stops the damage and range of the previous tool from
    // being applied to the new one.
    if (!swing || swing->inHandName != model->Name()) return {};
    // Shots, arrows and throws have bounds of their own.
    if (swing->longRangeWeapon || swing->isThrowable) return {};
    return {true, static_cast<int>(swing->damage * MaxHitBoxCoefficient), swing->range};
}

// Entry point for damage reported by a phone. A hit on the sender's own character needs a
// permitted cause; a hit on another is tried as a ranged hit and then as a melee swing, and
// reaches IntermediaryHIT after all the melee limits hold. Negative damage is refused because
// subtracting it would raise health.
void MobileCharacterController::CmdIntermediary(int dmg, std::uint32_t targetId,
                                                std::string causeOfDeath) {
    engine::World& world = GetWorld();
    const ClientInfo* info = GetGameObject().GetComponent<ClientInfo>();
    const std::shared_ptr<PlayerInfo> sender = info ? info->playerInfo : nullptr;
    // The dead do no damage.
    if (!sender || sender->deathData->death || dmg < 0) return;

    if (targetId == NetId()) {
        if (!IsOwnCause(causeOfDeath)) return;
        if (causeOfDeath == SuicideCause) {
            // The server keeps its own cooldown, whatever the phone's button did. With a cooldown
            // of 30 seconds and a suicide accepted at 100, a request at 120 is dropped and one at
            // 130 passes. A dropped request leaves the stored time alone, so repeated presses do
            // not extend the wait.
            auto& last = world.Statics<SuicideTimes>().last;
            const double now = world.GetClock().Time();
            const auto at = last.find(sender->accountId);
            if (at != last.end() && now - at->second < cooldownDuration) return;
            last[sender->accountId] = now;
        }
        IntermediaryHIT(dmg, targetId, causeOfDeath);
        return;
    }

    // A true result ends the command, so one report cannot go on to be counted as a melee swing as
    // well.
    if (RangedPlayerHit(dmg, targetId, sender->nickName + std::string(KillSuffix))) return;
    const MeleeBound bound = SwingBound();
    if (!bound.allowed || dmg > bound.damage) return;
    const std::shared_ptr<PlayerInfo> victim = RecordOfCharacter(world, targetId);
    const engine::GameObject* body = victim ? victim->playerCharacterObject.Get() : nullptr;
    if (!body || victim->deathData->death) return;
    // The report has already fitted under the plain swing limit; here it must also fit under the
    // limit MeleeArmour derives for this victim's body.
    if (dmg > MeleeArmour::Bound(bound.damage, *body, OwnerConnection())) return;
    // With a range of 2, RayExtra 0.5 and a tolerance of 1, a body up to 3.5 away is accepted.
    // Fists have range 0 and reach by the two additions alone. The negated comparison also refuses
    // a distance that is not a number.
    const float reach = bound.range + RayExtra + ReachTolerance;
    if (!(glm::distance(GetTransform().Position(), body->GetTransform().Position()) <= reach))
        return;
    // The attacker is always the sender's own account.
    IntermediaryHIT(dmg, targetId, sender->nickName + std::string(KillSuffix));
}

// Applies damage that the caller has already judged; the amount is not tested again here. It runs
// on the character that caused the damage, so the victim's controller has to be found through the
// record. A record already marked dead, or one without a body, is left untouched.
void MobileCharacterController::IntermediaryHIT(int dmg, std::uint32_t targetId,
                                                const std::string& causeOfDeath) {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Server(
            world, "void MobileCharacterController::IntermediaryHIT(int, uint32_t, string)"))
        return;
    const std::shared_ptr<PlayerInfo> record = RecordOfCharacter(world, targetId);
    if (!record || record->deathData->death) return;
    engine::GameObject* body = record->playerCharacterObject.Get();
    auto* victim = body ? body->GetComponent<MobileCharacterController>() : nullptr;
    if (!victim) return;

    // Health is not clamped and may end below zero. Exactly zero counts as dead: 10 health less 10
    // damage goes on to the death steps below.
    record->health -= static_cast<float>(dmg);
    const engine::ConnectionId connection = victim->OwnerConnection();
    // A body without a connection still loses health and can die; there is just no phone to show
    // the hit to or send new values to.
    if (connection != engine::kNoConnection) {
        victim->SendTarget(&MobileCharacterController::TargetBloodEye);
        if (Indicators* vitals = victim->indicators.Get()) vitals->SendIndicatorsValue();
    }
    if (record->health > 0) return;

    // For a self-inflicted death this character is the very body destroyed at the end, so the
    // message has to be sent before that. Cause "Fall" and nickname "Ann" give "Fall Ann".
    SendRpc(&MobileCharacterController::RpcNewKillInfo,
            causeOfDeath + " " + victim->forServerCurrentModelClientNickname);
    DeathData& death = *record->deathData;
    death.causeOfDeath = causeOfDeath;
    // From here on, further hits return early, so a death makes one grave and one craft bag. The
    // cause, the flag and the position are all filled in before the record is handed to
    // SpawnGrave.
    death.death = true;
    death.lastDeathPosition = body->GetTransform().Position();
    DeathHub* hub = DeathHub::Of(world);
    if (hub) hub->SpawnGrave(*record);
    if (CraftManager* queue = victim->craftManager.Get()) CreateAdditionalRipLootFromCraft(*queue);
    if (hub && connection != engine::kNoConnection) hub->ReCalcSleepBags(connection, *record);
    if (hub) hub->KeepPlayerObjects(*body);
    // Destruction comes last because the steps above still read the body's position, its craft
    // queue and its objects.
    engine::NetworkServer::Of(world).Destroy(*body);
}

// Turns the resources tied up in the victim's craft queue into a loot bag. Without the tables or
// the hub it returns before touching the queue, so no position is cleared without a chance of
// being paid out.
void MobileCharacterController::CreateAdditionalRipLootFromCraft(CraftManager& targetCraftManager) {
    engine::World& world = GetWorld();
    const GameManager* tables = GameManager::Instance(world);
    const DeathHub* hub = DeathHub::Of(world);
    if (!tables || !hub) return;
    std::vector<SlotData> loot;
    for (ServerQueueSlot& position : targetCraftManager.craftQueue) {
        if (!position.Busy()) continue;
        if (const CraftInventory_Script* recipe =
                tables->Tables().FindRecipe(position.currSlotCraftItemId))
            for (const CraftResource& resource : recipe->craftResources) {
                const Inventory_Script* item = resource.craftObject;
                // Widened before multiplying, so a large queue cannot overflow an int. A total of
                // zero or less adds no stack.
                const long long total = static_cast<long long>(resource.craftObjectAmount) *
                                        position.currSlotAmountItems;
                if (!item || total <= 0) continue;
                // A limit of 0 would leave the loop below without progress, so at least one item
                // goes into each stack.
                const int stackLimit = std::max(item->maximumAmount, 1);
                // Three crafts needing 50 each make 150; with a limit of 64 they become stacks of
                // 64, 64 and 22. The slot index is the list's size before the push, so numbering
                // runs on across resources and queue positions.
                for (long long left = total; left > 0; left -= stackLimit) {
                    SlotData stack;
                    stack.slotIndex = static_cast<int>(loot.size());
                    stack.itemId = item->id;
                    stack.amount = static_cast<int>(std::min<long long>(left, stackLimit));
                    stack.itemHealth = item->startDurability;
                    stack.ammo = -1;
                    stack.activeSkinName = std::string();
                    loot.push_back(std::move(stack));
                }
            }
        // Cleared after its resources are listed, so the same position cannot pay out twice.
        position.Clear();
    }
    if (loot.empty()) return;
    const engine::Transform& transform = GetTransform();
    // Hidden: clients build it from world streaming.
    engine::GameObject* bag = engine::NetworkServer::Of(world).Spawn(
        hub->LootTemplate(), transform.Position() + engine::Vec3(0, 0.01f, 0), transform.Rotation(),
        {.hidden = true});
    // A bag that cannot hold the loot is removed again rather than left in the world empty.
    auto* script = bag ? bag->GetComponent<GeneralLootScript>() : nullptr;
    if (script)
        script->loot = std::move(loot);
    else if (bag)
        engine::NetworkServer::Of(world).Destroy(*bag);
}

// Sends the cause to the owner's phone if one is connected; the general notice goes out either
// way.
void MobileCharacterController::IntermediaryDeath(const std::string& _causeOfDeath) {
    GetWorld().GetLog().Info(engine::Log::PeerText(_causeOfDeath));
    if (OwnerConnection() != engine::kNoConnection)
        SendTarget(&MobileCharacterController::TargetDEATH, _causeOfDeath);
    SendRpc(&MobileCharacterController::RpcSomeoneDied);
}

void MobileCharacterController::TargetBloodEye() {
    if (engine::Animator* effect = postProcessing_anim.Get()) effect->SetTrigger("hit");
}

// Arrives on the character that dealt the damage, since IntermediaryHIT sends it from there, so
// the feed is looked up on that object and not on the victim.
void MobileCharacterController::RpcNewKillInfo(std::string killInfo) {
    if (auto* feed = GetGameObject().GetComponent<KillChatManager>())
        feed->AddNewKillMassage(killInfo);
}

void MobileCharacterController::TargetDEATH(std::string _causeOfDeath) {
    GetWorld().GetLog().Info(engine::Log::PeerText(_causeOfDeath));
    if (Indicators* vitals = indicators.Get()) vitals->SetDeathInfo(_causeOfDeath);
}

void MobileCharacterController::RpcSomeoneDied() {}

// This cooldown spares the server pointless requests and gives the player an answer at once. The
// binding one is kept per account in CmdIntermediary, which can still drop a request sent from
// here.
void MobileCharacterController::OnSuicideBtnClick() {
    engine::World& world = GetWorld();
    const auto now = static_cast<float>(world.GetClock().Time());
    if (now - lastClickTime >= cooldownDuration) {
        SendCommand(&MobileCharacterController::CmdIntermediary, SuicideDamage, NetId(),
                    std::string(SuicideCause));
        lastClickTime = now;
        return;
    }
    HUDMessage::ShowMessage(world, "on cooldown");
    world.GetLog().Info("Button on cooldown!");
}

}  // namespace game
