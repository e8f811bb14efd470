#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class FarhollowChunkSystem;
class ResourceHealthManager;

// The client's loading sequence, run on its player object when the server names its character:
// wait for the character to exist here, load the map tiles around it, then grass and resource
// nodes, then switch on the camera, the interface, the controls and the character's own
// components, and close the loading panel. Each step writes its progress into the panel.
class ClientLoadingSequence : public engine::Component {
public:
    // A character that has not shown up after this long sends the player back to the lobby.
    static constexpr double CharacterTimeout = 60;
    static constexpr const char* CharacterTimeoutNotice = "Failed to load character";

    // What the sequence does to parts of the character that live with the character's own
    // code; each is skipped while unset. Set once per client world.
    struct CharacterParts {
        std::function<void(engine::GameObject&, bool)> setControllerEnabled;  // movement
        std::function<void(engine::GameObject&)>
            requestResearchList;  // CraftManager.CmdRequestIDList
        std::function<void(engine::GameObject&)> cycleBuildingSystem;  // BuildingSystem on, off
    };
    static CharacterParts& Parts(engine::World& world);

    // The sequence component of a player object, added when missing.
    static ClientLoadingSequence& On(engine::GameObject& playerObject);

    // After a join (TargetCheckPlayerCharacter); the last two are not used.
    void WaitForCharacter(std::uint32_t targetCharacterId, bool deathChecker,
                          std::string lastCauseOfDeath);
    // After a respawn (TargetCheckPlayerCharacter1).
    void WaitForCharacter1(std::uint32_t targetCharacterId, bool firstSpawn);

    // The character with that network id among this client's objects that carry ClientInfo.
    engine::GameObject* FindCharacter(std::uint32_t characterId) const;

    engine::Ref<engine::GameObject> character;  // the local player's character

private:
    engine::Routine Wait(std::uint32_t targetCharacterId, bool respawn, bool firstSpawn);
    engine::Routine SetActiveCharacter(engine::Ref<engine::GameObject> body, bool respawn,
                                       bool firstSpawn);
    engine::Routine WaitForTerrain(engine::Ref<FarhollowChunkSystem> chunks);
    engine::Routine WaitForResources(engine::Ref<ResourceHealthManager> resources);
    void SwitchOn(engine::GameObject& body, bool respawn);
    void Progress(const std::string& text);
};

}  // namespace game
