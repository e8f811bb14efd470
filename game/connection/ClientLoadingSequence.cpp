/*
 * Takes a client from a known character id to a playable character. Wait polls for the object and
 * hands it to SetActiveCharacter, which holds movement off while the terrain and then the resource
 * nodes load, and has SwitchOn enable the character at the end. Join and respawn share this path
 * and differ by two flags: respawn picks the chunk system's other start call and refreshes the
 * name tags, and firstSpawn decides whether a respawn also starts grass and nodes. Objects may
 * vanish during a wait, so references are tested again after it.
 */
#include "game/connection/ClientLoadingSequence.hpp"

#include <vector>

#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/ScriptsSettings.hpp"
#include "game/ui/EnemyNameTag.hpp"
#include "game/ui/FullMapMarker.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/ui/TeamPanelScript.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {

namespace {

bool GrassOn(engine::World& world) {
    SettingsCanvas* settings = SettingsCanvas::Instance(world);
    // A missing settings canvas or toggle counts as grass off.
    engine::Toggle* toggle = settings ? settings->grassToggle.Get() : nullptr;
    return toggle && toggle->IsOn();
}

// The name tags on this phone, as the hub lists them.
std::vector<EnemyNameTag*> ActiveEnemyNameTags(engine::World& world) {
    // The result is a copy, so the caller's loop is not disturbed if the hub's own list changes.
    // Emptied references are left out, and without a hub the result is empty.
    std::vector<EnemyNameTag*> tags;
    if (GameMultiplayerManager* hub = GameMultiplayerManager::Instance(world))
        for (const auto& tag : hub->activeEnemyNameTags)
            if (tag) tags.push_back(tag.Get());
    return tags;
}

}  // namespace

ClientLoadingSequence::CharacterParts& ClientLoadingSequence::Parts(engine::World& world) {
    return world.Statics<CharacterParts>();
}

ClientLoadingSequence& ClientLoadingSequence::On(engine::GameObject& playerObject) {
    // An existing component is reused, so repeated calls give the same sequence.
    if (auto* sequence = playerObject.GetComponent<ClientLoadingSequence>()) return *sequence;
    return playerObject.AddComponent<ClientLoadingSequence>();
}

void ClientLoadingSequence::WaitForCharacter(std::uint32_t targetCharacterId, bool, std::string) {
    // firstSpawn is passed as false but has no effect here, since a join starts the loaders
    // whatever its value.
    StartRoutine(Wait(targetCharacterId, false, false));
}

void ClientLoadingSequence::WaitForCharacter1(std::uint32_t targetCharacterId, bool firstSpawn) {
    StartRoutine(Wait(targetCharacterId, true, firstSpawn));
}

engine::GameObject* ClientLoadingSequence::FindCharacter(std::uint32_t characterId) const {
    for (ClientInfo* info : GetWorld().FindObjectsOfType<ClientInfo>(true))
        if (info->NetId() == characterId) return &info->GetGameObject();
    return nullptr;
}

void ClientLoadingSequence::Progress(const std::string& text) {
    if (LoadingSceneManager* loading = LoadingSceneManager::Instance(GetWorld()))
        loading->LoadingSomething(text);
}

engine::Routine ClientLoadingSequence::Wait(std::uint32_t targetCharacterId, bool respawn,
                                            bool firstSpawn) {
    engine::World& world = GetWorld();
    world.GetLog().Info("Waiting for |" + std::to_string(targetCharacterId) + "|  netId");
    const double since = world.GetClock().Time();
    engine::Ref<engine::GameObject> found;
    while (true) {
        // Taken over on the pass after the one that found it.
        if (found) {
            co_await SetActiveCharacter(found, respawn, firstSpawn);
            co_return;
        }
        // The reference empties if the object is destroyed during the pause, and the search then
        // simply goes on.
        found = FindCharacter(targetCharacterId);
        // The search comes before the clock test, so a character found on the very pass that
        // reaches 60 seconds is still accepted.
        if (!found && world.GetClock().Time() - since >= CharacterTimeout) {
            world.GetLog().Warning("character " + std::to_string(targetCharacterId) +
                                   " did not arrive; back to the lobby");
            if (LoadingSceneManager* loading = LoadingSceneManager::Instance(world))
                loading->ReturnToLobby(CharacterTimeoutNotice);
            co_return;
        }
        co_await engine::WaitSeconds{1};
    }
}

engine::Routine ClientLoadingSequence::SetActiveCharacter(engine::Ref<engine::GameObject> body,
                                                          bool respawn, bool firstSpawn) {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Client(
            world, respawn ? "void PlayerManager::SetActiveCharacter1(GameObject, bool)"
                           : "void PlayerManager::SetActiveCharacter(GameObject)"))
        co_return;
    if (!respawn) Progress("Scene loaded.");
    character = body;
    if (auto* player = GetGameObject().GetComponent<PlayerManager>()) player->character = body;
    CharacterParts& parts = Parts(world);
    // Movement stays off until SwitchOn turns it back on, so the body is not driven while the
    // tiles under it are still loading.
    if (parts.setControllerEnabled) parts.setControllerEnabled(*body, false);
    if (parts.requestResearchList) parts.requestResearchList(*body);

    engine::Ref<FarhollowChunkSystem> chunks = FarhollowChunkSystem::Instance(world);
    if (!chunks) co_return;
    Progress("Start loading map");
    LoadingSceneManager* loading = LoadingSceneManager::Instance(world);
    if (engine::Text* tip = loading ? loading->tipText.Get() : nullptr)
        tip->GetGameObject().SetActive(false);
    // The character is set before the first update starts, because the map is loaded around it.
    chunks->character = body;
    if (respawn)
        chunks->StartFirstUpdate1();
    else
        chunks->StartFirstUpdate();
    engine::Ref<ResourceHealthManager> resources = ResourceHealthManager::Instance(world);
    if (resources) resources->targetCharacter = body;

    co_await WaitForTerrain(chunks);
    // Either object may have been destroyed during the wait; the sequence then ends without
    // switching anything on.
    if (!body || !chunks) co_return;

    Progress("Start loading resources...");
    // A respawn that is not the connection's first spawn finds grass and nodes running.
    const bool startLoaders = !respawn || firstSpawn;
    // Grass is pointed at the new body even when its rendering is already running; with the toggle
    // off neither step happens.
    if (GrassRenderingSystem* grass = GrassRenderingSystem::Instance(world);
        grass && GrassOn(world)) {
        grass->playerTransform = body;
        if (startLoaders) grass->StartGrassRendering();
    }
    // Skipped on a later respawn; the wait below then goes by the flag that the earlier load left.
    if (resources && startLoaders) resources->StartFirstUpdate();

    co_await WaitForResources(resources);
    if (!body) co_return;

    Progress("Loading completed");
    SwitchOn(*body, respawn);
    // Fetched again because the pointer taken before the waits may no longer be valid.
    if (loading = LoadingSceneManager::Instance(world); loading) loading->CloseLoadingPanel();
}

engine::Routine ClientLoadingSequence::WaitForTerrain(engine::Ref<FarhollowChunkSystem> chunks) {
    // The tile test runs every other second; the text alternates every second meanwhile.
    while (chunks && !chunks->GetCurrentTile()) {
        Progress("Map loading...");
        co_await engine::WaitSeconds{1};
        Progress("Map loading..");
        co_await engine::WaitSeconds{1};
    }
    if (chunks) Progress("Map loaded");
}

engine::Routine ClientLoadingSequence::WaitForResources(
    engine::Ref<ResourceHealthManager> resources) {
    // Without a node keeper there are no nodes to wait for.
    while (resources && !resources->theFirstLoadOfResourcesIsComplete) {
        Progress("Loading resources...");
        co_await engine::WaitSeconds{1};
        Progress("Loading resources..");
        co_await engine::WaitSeconds{1};
    }
    // This is also written when the node keeper is absent or has gone.
    Progress("Resources loaded");
}

void ClientLoadingSequence::SwitchOn(engine::GameObject& body, bool respawn) {
    engine::World& world = GetWorld();
    CharacterParts& parts = Parts(world);
    if (parts.cycleBuildingSystem) parts.cycleBuildingSystem(body);
    if (auto* marker = body.GetComponent<FullMapMarker>()) marker->SetEnabled(true);
    if (auto* graves = body.GetComponent<GraveOpener>()) graves->SetEnabled(true);
    if (auto* stations = body.GetComponent<MainOpener>()) stations->SetEnabled(true);

    // The character's last child is its on-screen interface, the one before it its camera.
    const std::size_t children = body.ChildCount();
    // With five children the interface is child 4 and the camera child 3; with a single child only
    // the interface is found. Adding a child at the end of the character would shift both.
    engine::GameObject* interface = children > 0 ? body.Child(children - 1) : nullptr;
    engine::GameObject* camera = children > 1 ? body.Child(children - 2) : nullptr;
    if (interface) interface->SetActive(true);
    if (camera) camera->SetActive(true);
    if (auto* collider = body.GetComponent<engine::CharacterController>())
        collider->SetEnabled(true);
    // Ends the hold that SetActiveCharacter put on movement, once the collider is on.
    if (parts.setControllerEnabled) parts.setControllerEnabled(body, true);
    if (respawn) {
        // Tags kept from before the respawn may still point at the old body's canvas, camera and
        // team panel, so each is pointed at the new ones before it is initialised again.
        for (EnemyNameTag* tag : ActiveEnemyNameTags(world)) {
            tag->uiCanvas =
                interface ? interface->GetComponentInChildren<engine::Canvas>(true) : nullptr;
            tag->mainCamera =
                camera ? camera->GetComponentInChildren<engine::Camera>(true) : nullptr;
            tag->teamPanelScript = body.GetComponent<TeamPanelScript>();
            tag->ReInitEnemyName();
        }
        LoadingSceneManager* loading = LoadingSceneManager::Instance(world);
        if (engine::GameObject* wait = loading ? loading->BasicLoadingWait.Get() : nullptr)
            wait->SetActive(false);
    }
    // The swings name the player in kill causes.
    if (auto* controller = body.GetComponent<MobileCharacterController>())
        if (LoadingSceneManager* loading = LoadingSceneManager::Instance(world))
            controller->myNickName = loading->myNickName;
    if (auto* settings = body.GetComponent<ScriptsSettings>()) settings->EnableBasicScripts();
}

}  // namespace game
