/*
 * Turns a door's authored settings into state and makes its animator follow `open`. Awake looks
 * for an animator below the door or, on a server, may add one; Update then compares that
 * animator's flag with `open`. LoadAnimator must run before the server's doors wake, because Awake
 * looks the controller up only once.
 */
#include "game/building/DoorInfo.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"

namespace game {

void DoorInfo::Configure(const engine::FieldReader& fields) {
    std::string material;
    if (fields.Read("currentMaterial", material)) {
        if (material == "None")
            currentMaterial = MaterialType::None;
        else if (material == "Wood")
            currentMaterial = MaterialType::Wood;
        else if (material == "Metal")
            currentMaterial = MaterialType::Metal;
        else
            fields.Fail("currentMaterial", "must be \"None\", \"Wood\" or \"Metal\"");
    }
    fields.Read("haveCodeLock", haveCodeLock);
    fields.Read("open", open);
}

std::optional<DoorInfo::Code> DoorInfo::CodeOf(const IntArray& code) {
    // The length is tested before the loop, so no index leaves the array. {0, 0, 0, 7} is
    // accepted, while {1, 2, 3} and {1, 2, 3, 10} give no code.
    if (!code || code->size() != Code{}.size()) return std::nullopt;
    Code digits{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if ((*code)[i] < 0 || (*code)[i] > 9) return std::nullopt;
        digits[i] = (*code)[i];
    }
    return digits;
}

void DoorInfo::Introduce(const std::string& account) {
    if (std::find(introducedPlayers.begin(), introducedPlayers.end(), account) ==
        introducedPlayers.end())
        introducedPlayers.push_back(account);
}

void DoorInfo::LoadAnimator(engine::World& world, const std::filesystem::path& dataFolder) {
    const auto file = dataFolder / "present" / "animators" / "door.json";
    const std::optional<std::string> text = engine::ReadFileText(file);
    // An unreadable file throws here and malformed JSON throws in parse, in both cases before
    // anything is added.
    if (!text) throw std::runtime_error("cannot read " + file.string());
    engine::Presentation::Of(world).Animators().Add(
        engine::AnimatorController::FromJson(nlohmann::json::parse(*text)));
}

void DoorInfo::Awake() {
    engine::GameObject& self = GetGameObject();
    animator = self.GetComponentInChildren<engine::Animator>(true);
    // The server's templates leave presentation components out: it makes its own animator
    // when it has the door's.
    engine::World& world = GetWorld();
    // When the controller is not registered no animator is added, and Update then has nothing to
    // drive.
    if (!animator && world.ServerActive() &&
        engine::Presentation::Of(world).Animators().Find(AnimatorName)) {
        auto& made = self.AddComponent<engine::Animator>();
        made.controllerName = AnimatorName;
        animator = &made;
    }
}

void DoorInfo::Update() {
    engine::Animator* swing = animator.Get();
    // The flag is written only when it differs from `open`, so a door at rest sets nothing.
    if (swing && swing->Controller() && swing->GetBool(IsOpened) != open)
        swing->SetBool(IsOpened, open);
}

}  // namespace game
