// The second revival route of the vitals: its own death panel, its revival points and the steps
// that switch a revived character back on.
#include <algorithm>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/core/LoadingWait.hpp"
#include "game/core/OwnNickName.hpp"
#include "game/core/RespawnCommands.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/KillChatManager.hpp"
#include "game/player/RevivalPoints.hpp"
#include "game/world/GrassRenderingSystem.hpp"

namespace game {

namespace {
constexpr float kBagRespawnHeight = 0.1f;
constexpr float kHiddenCopyDrop = 300;
constexpr float kSettleRaise = 0.02f;

// The phone's own player object, which sends the respawn requests.
RespawnCommands* OwnRespawnCommands(engine::World& world) {
    // The first behaviour found that is owned by this phone and also offers RespawnCommands wins.
    // The cast is needed because the search covers network behaviours of every kind, and a null
    // result makes RespawnPlayer do nothing.
    for (engine::NetworkBehaviour* behaviour : world.FindObjectsOfType<engine::NetworkBehaviour>())
        if (behaviour->IsOwned())
            if (auto* commands = dynamic_cast<RespawnCommands*>(behaviour)) return commands;
    return nullptr;
}

bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    const engine::Toggle* found = toggle.Get();
    return found && found->IsOn();
}

void ShowLoadingWait(engine::World& world, bool shown) {
    if (LoadingWait* wait = LoadingWait::Of(world)) wait->ShowLoadingWait(shown);
}

// Places a world coordinate on the map as a share from 0 to 1. A value outside the bounds sticks
// to the nearer edge, and equal bounds give 0 instead of a division by zero. With bounds 400 and
// 7600, 2200 gives 1800 / 7200 = 0.25.
float MapShare(float value, float min, float max) {
    return max == min ? 0 : std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}
}  // namespace

// Sends at most one spawn request per press. The random toggle takes precedence over the bags;
// otherwise the first entry in list order whose toggle is on is used, and with nothing switched on
// no request goes out.
void Indicators::RespawnPlayer() {
    engine::World& world = GetWorld();
    RespawnCommands* respawn = OwnRespawnCommands(world);
    const OwnNickName* nick = OwnNickName::Of(world);
    if (!respawn) return;
    const std::string nickName = nick ? nick->MyNickName() : std::string();
    if (IsOn(toggleOnRandomPoint)) {
        // With no points there is no index to draw, and the press ends here without trying the
        // bags.
        if (vectorList.empty()) return;
        const int pick = world.GetRandom().Range(0, static_cast<int>(vectorList.size()));
        respawn->SendSpawnCharacterOnTargetPosition(nickName, vectorList[pick]);
        return;
    }
    for (const ObjAndIcon& entry : activeSleepingBagsList) {
        if (!IsOn(entry.checkmark)) continue;
        respawn->SendSpawnCharacterOnTargetPosition(
            nickName, entry.pointPosition + engine::Vec3(0, kBagRespawnHeight, 0));
        // The cool-down names the bag just used for the spawn. The return after it keeps a second
        // switched-on toggle from sending another request.
        respawn->SendCallStartCoolDownSleepingBag(entry.sbNetId);
        return;
    }
}

// The objects must be destroyed before the list is cleared, since the entries hold the references
// used to find them. For a toggle its whole object goes, not just the component.
void Indicators::ClearMapIcons() {
    engine::World& world = GetWorld();
    for (ObjAndIcon& entry : activeSleepingBagsList) {
        if (engine::GameObject* icon = entry.icon.Get()) world.Destroy(icon);
        if (engine::Toggle* toggle = entry.checkmark.Get()) world.Destroy(&toggle->GetGameObject());
    }
    activeSleepingBagsList.clear();
}

void Indicators::LiveMethod() {
    if (IsOwned()) {
        StartRoutine(RevivalSteps());
        return;
    }
    engine::GameObject& self = GetGameObject();
    // The drop is relative to the current position, so each run lowers the copy again: a height of
    // 310 becomes 10, and a second run would make it -290.
    self.GetTransform().SetPosition(self.GetTransform().Position() -
                                    engine::Vec3(0, kHiddenCopyDrop, 0));
    self.SetActive(true);
}

engine::Routine Indicators::RevivalSteps() {
    engine::World& world = GetWorld();
    // The values are requested first because the health test at the end reads what the reply
    // stored. The waits add up to 5 s (0.5 + 1.5 + 1 + 2), which is the time the reply has to
    // arrive.
    SendCommand(&Indicators::CmdGetMyIndicatorsValue);
    co_await engine::WaitSeconds{0.5};
    ShowLoadingWait(world, true);
    if (GrassRenderingSystem* grass = GrassRenderingSystem::Instance(world))
        grass->PauseRendering();
    co_await engine::WaitSeconds{1.5};
    if (auto* quickslots = GetGameObject().GetComponent<QuickslotInventory>())
        quickslots->CheckItemInHand();
    engine::Transform& body = GetGameObject().GetTransform();
    body.SetPosition(body.Position() + engine::Vec3(0, kSettleRaise, 0));
    co_await engine::WaitSeconds{1};
    // The instance is looked up again rather than kept across the wait, during which the object
    // could have gone.
    if (GrassRenderingSystem* grass = GrassRenderingSystem::Instance(world))
        grass->ResumeRendering();
    co_await engine::WaitSeconds{2};
    // Still dead: the panel and the wait indicator stay.
    if (healthAmount <= 0) co_return;
    // Loops over the addresses of the references, so none is copied, and a part that is not set is
    // skipped.
    for (const auto* part : {&itemPickupManager, &mobileCharacterController, &characterController,
                             &storageOpener, &cabinetOpener, &fullMapMarker})
        if (engine::Component* component = part->Get()) component->SetEnabled(true);
    for (const auto& object : listToOn)
        if (engine::GameObject* found = object.Get()) found->SetActive(true);
    if (engine::GameObject* panel = deathPanel.Get()) panel->SetActive(false);
    ShowLoadingWait(world, false);
}

void Indicators::IntermediaryLive() {
    if (!engine::RoleGuard::Server(GetWorld(), "void Indicators::IntermediaryLive()")) return;
    SendRpc(&Indicators::RpcSomeoneLive);
}

void Indicators::RpcSomeoneLive() {
    LiveMethod();
}

void Indicators::TargetLIVE() {
    LiveMethod();
}

void Indicators::CmdGetRevivalPoints() {
    // Answers from the same list that CmdCallStartCDonSleepingBag searches, so the ids sent out
    // here are the ones that command expects back.
    SendTarget(&Indicators::TargetGetRevivalPoints, RevivalPoints::Of(sleepingBagsHashList));
}

void Indicators::TargetGetRevivalPoints(const SleepingBagList& _sleepingBagInfosNet) {
    // The old icons and entries go first, otherwise a repeated answer would show every point
    // twice. A null list therefore leaves no bags, yet the button still appears, as a random point
    // can be chosen without one.
    ClearMapIcons();
    if (_sleepingBagInfosNet)
        for (const auto& point : *_sleepingBagInfosNet)
            if (point) AddRevivalPoint(*point);
    if (engine::GameObject* button = respawnButton.Get()) button->SetActive(true);
}

// The entry is stored even when its icon or toggle could not be made. Without a toggle it can't be
// chosen, because IsOn treats an empty reference as off.
void Indicators::AddRevivalPoint(const SleepingBagInfoForClient& point) {
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    ObjAndIcon entry{.pointPosition = point.targetPos,
                     .isOnCoolDown = point._isOnCoolDown,
                     .coolDownTime = point._coolDownTime,
                     .sbNetId = point._sbNetId};
    engine::GameObject* icon = sleepingBagMapIconTemplate.empty()
                                   ? nullptr
                                   : assets.Instantiate(sleepingBagMapIconTemplate);
    if (icon) {
        icon->SetParent(mapObject.Get(), true);
        const float u = MapShare(point.targetPos.x, minX, maxX);
        const float v = MapShare(point.targetPos.z, minY, maxY);
        // Centres the map on its parent's origin: 901.4 wide, 807 high, with world z running up
        // the map. Using the default bounds, x = 2200 gives u = 0.25 and -225.35; z = 1600 gives v
        // = 0.25 and -201.75.
        icon->GetTransform().SetLocalPosition({u * 901.4f - 450.7f, v * 807 - 403.5f, 0});
        entry.icon = icon;
    }
    engine::GameObject* toggle =
        bagToggleTemplate.empty()
            ? nullptr
            : assets.Instantiate(bagToggleTemplate, togglesForRespawnParent.Get());
    if (toggle) {
        toggle->GetTransform().SetLocalScale(engine::Vec3(1));
        entry.checkmark = toggle->GetComponent<engine::Toggle>();
    }
    activeSleepingBagsList.push_back(std::move(entry));
}

void Indicators::CmdCallStartCDonSleepingBag(std::uint32_t targetSBNetId) {
    RevivalPoints::StartCoolDown(sleepingBagsHashList, targetSBNetId);
}

void Indicators::RpcNewKillInfo(std::string killInfo) {
    if (auto* feed = GetGameObject().GetComponent<KillChatManager>())
        feed->AddNewKillMassage(killInfo);
}

}  // namespace game
