/*
 * Lets a dead player choose where to respawn and sends that choice. Configure reads the child
 * paths that Awake resolves to objects, GetRevivalPoints then fills the panel, and Update keeps
 * the icon tints and the respawn button in step with the toggles. A press leads to RespawnPlayer,
 * which sends the spawn request and destroys the panel. The toggles themselves hold the selection;
 * activeSleepingBagsList ties a bag's toggle to its icon, position and network id.
 */
#include "game/ui/DeathPanelScript.hpp"

#include <algorithm>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "engine/present/ui/ToggleGroup.hpp"
#include "game/core/LoadingWait.hpp"
#include "game/core/OwnNickName.hpp"
#include "game/core/RespawnCommands.hpp"
#include "game/player/SleepingBagToggleCoolDownScript.hpp"

namespace game {

namespace {
constexpr float kBagRespawnHeight = 0.1f;

// Equal bounds give 0 instead of a division by zero, and values outside the range are pinned to
// the nearer end.
float MapShare(float value, float min, float max) {
    return max == min ? 0 : std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

// A missing toggle counts as off, so callers need no null check of their own.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    const engine::Toggle* found = toggle.Get();
    return found && found->IsOn();
}

engine::GameObject* Child(engine::GameObject& self, const std::string& path) {
    return self.FindChild(path);
}
}  // namespace

void DeathPanelScript::Configure(const engine::FieldReader& fields) {
    fields.Read("vectorList", vectorList);
    fields.Read("sleepingBagMapIconTemplate", sleepingBagMapIconTemplate);
    fields.Read("bagToggleTemplate", bagToggleTemplate);
    fields.Read("causeOfDeathText", paths.causeOfDeathText);
    fields.Read("respawnButton", paths.respawnButton);
    fields.Read("mapObject", paths.mapObject);
    fields.Read("togglesForRespawnParent", paths.togglesForRespawnParent);
    fields.Read("toggleOnRandomPoint", paths.toggleOnRandomPoint);
}

void DeathPanelScript::Awake() {
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* text = Child(self, paths.causeOfDeathText))
        causeOfDeathText = text->GetComponent<engine::Text>();
    respawnButton = Child(self, paths.respawnButton);
    mapObject = Child(self, paths.mapObject);
    togglesForRespawnParent = Child(self, paths.togglesForRespawnParent);
    engine::GameObject* random = Child(self, paths.toggleOnRandomPoint);
    toggleOnRandomPoint = random ? random->GetComponent<engine::Toggle>() : nullptr;
    if (engine::Toggle* toggle = toggleOnRandomPoint.Get()) {
        // Without authored points there is nothing to pick at random.
        if (vectorList.empty()) random->SetActive(false);
        toggle->SetGroup(Group());
    }
    if (engine::GameObject* button = respawnButton.Get())
        if (auto* control = button->GetComponent<engine::Button>()) {
            // The listener captures a Ref and tests it, so a press does nothing once the panel is
            // gone.
            engine::Ref<DeathPanelScript> panel(this);
            control->onClick.AddListener([panel] {
                if (panel) panel->RespawnPlayer();
            });
        }
}

engine::ToggleGroup* DeathPanelScript::Group() const {
    engine::GameObject* parent = togglesForRespawnParent.Get();
    return parent ? parent->GetComponent<engine::ToggleGroup>() : nullptr;
}

// World x runs across the map and world z along its height, so minY and maxY bound z. With the
// default bounds x = 4000 gives u = 0.5 and a local x of 0, while z = 1600 gives v = 0.25 and a
// local y of 0.25 * 807 - 403.5 = -201.75.
engine::Vec3 DeathPanelScript::MapPosition(const engine::Vec3& world) const {
    const float u = MapShare(world.x, minX, maxX);
    const float v = MapShare(world.z, minY, maxY);
    return {u * MapWidth - MapWidth / 2, v * MapHeight - MapHeight / 2, 0};
}

// Both arguments may be absent: a missing cause clears the text, and a missing list or an empty
// slot in it adds no bag. The respawn button is shown either way, though Update keeps it
// uninteractable until there is a choice.
void DeathPanelScript::GetRevivalPoints(const SleepingBagList& _sleepingBagInfosNet,
                                        const engine::NetText& causeOfDeath) {
    if (engine::Text* text = causeOfDeathText.Get()) text->text = causeOfDeath.value_or("");
    if (_sleepingBagInfosNet)
        for (const auto& point : *_sleepingBagInfosNet)
            if (point) AddPoint(*point);
    if (engine::GameObject* button = respawnButton.Get()) button->SetActive(true);
}

// Icon and toggle are made independently: an empty template key skips that part, and the entry is
// stored regardless. An entry without a toggle can never be chosen, as IsOn reads it as off.
void DeathPanelScript::AddPoint(const SleepingBagInfoForClient& point) {
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    auto make = [&](const std::string& key, engine::GameObject* parent) {
        return key.empty() ? nullptr : assets.Instantiate(key, parent);
    };
    ObjAndIcon entry{.pointPosition = point.targetPos,
                     .isOnCoolDown = point._isOnCoolDown,
                     .coolDownTime = point._coolDownTime,
                     .sbNetId = point._sbNetId};
    if (engine::GameObject* icon = make(sleepingBagMapIconTemplate, nullptr)) {
        icon->SetParent(mapObject.Get(), true);
        // Set after parenting, because the position is local to the map object.
        const engine::Vec3 at = MapPosition(point.targetPos);
        icon->GetTransform().SetLocalPosition(at);
        // The UI model lays the icon out by its anchored position.
        if (auto* rect = icon->GetComponent<engine::RectTransform>()) rect->anchoredPosition = at;
        entry.icon = icon;
    }
    if (engine::GameObject* toggle = make(bagToggleTemplate, togglesForRespawnParent.Get())) {
        toggle->GetTransform().SetLocalScale(engine::Vec3(1));
        entry.checkmark = toggle->GetComponent<engine::Toggle>();
        if (engine::Toggle* checkmark = entry.checkmark.Get()) checkmark->SetGroup(Group());
        if (auto* countdown = toggle->GetComponentInChildren<SleepingBagToggleCoolDownScript>()) {
            if (point._isOnCoolDown)
                countdown->StartCountdown(point._coolDownTime);
            else
                countdown->Unlock();
        }
    }
    activeSleepingBagsList.push_back(std::move(entry));
}

// The random toggle counts only when there are points to draw from.
bool DeathPanelScript::AnyChoice() const {
    if (IsOn(toggleOnRandomPoint) && !vectorList.empty()) return true;
    return std::any_of(activeSleepingBagsList.begin(), activeSleepingBagsList.end(),
                       [](const ObjAndIcon& entry) { return IsOn(entry.checkmark); });
}

// Polls the toggles each frame instead of listening for changes, so it does not matter what
// switched a toggle on or off.
void DeathPanelScript::Update() {
    for (const ObjAndIcon& entry : activeSleepingBagsList) {
        engine::GameObject* icon = entry.icon.Get();
        auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
        if (image) image->color = IsOn(entry.checkmark) ? SelectedTint : engine::Color::White();
    }
    engine::GameObject* button = respawnButton.Get();
    if (auto* control = button ? button->GetComponent<engine::Button>() : nullptr)
        control->interactable = AnyChoice();
}

// Searches for an owned behaviour that also implements RespawnCommands and keeps it in
// playerManager for later calls. Returns null when none is found, or when playerManager holds a
// component without that interface.
RespawnCommands* DeathPanelScript::Respawn() {
    if (!playerManager)
        for (auto* behaviour : GetWorld().FindObjectsOfType<engine::NetworkBehaviour>())
            if (behaviour->IsOwned() && dynamic_cast<RespawnCommands*>(behaviour)) {
                playerManager = behaviour;
                break;
            }
    return dynamic_cast<RespawnCommands*>(playerManager.Get());
}

void DeathPanelScript::RespawnPlayer() {
    engine::World& world = GetWorld();
    RespawnCommands* respawn = Respawn();
    // Without a choice or a player object nothing is sent, and the panel stays.
    if (!respawn || !AnyChoice()) return;
    const OwnNickName* nick = OwnNickName::Of(world);
    const std::string nickName = nick ? nick->MyNickName() : std::string();
    if (IsOn(toggleOnRandomPoint)) {
        const int pick = world.GetRandom().Range(0, static_cast<int>(vectorList.size()));
        respawn->SendSpawnCharacterOnTargetPosition(nickName, vectorList[pick]);
    } else {
        // The random toggle is off here, so AnyChoice can only have been true through a bag, and
        // find_if cannot reach the end.
        const auto chosen =
            std::find_if(activeSleepingBagsList.begin(), activeSleepingBagsList.end(),
                         [](const ObjAndIcon& entry) { return IsOn(entry.checkmark); });
        // The target lies slightly above the bag: a bag at y = 12 gives 12.1.
        respawn->SendSpawnCharacterOnTargetPosition(
            nickName, chosen->pointPosition + engine::Vec3(0, kBagRespawnHeight, 0));
        respawn->SendCallStartCoolDownSleepingBag(chosen->sbNetId);
    }
    if (LoadingWait* wait = LoadingWait::Of(world)) wait->ShowLoadingWait(true);
    // This comes last, since the toggles and entries read above belong to this panel.
    world.Destroy(&GetGameObject());
}

}  // namespace game
