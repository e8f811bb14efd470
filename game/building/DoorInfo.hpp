#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/building/MaterialType.hpp"
#include "game/core/GeneratedNetworkCode.hpp"

namespace engine {
class Animator;
class World;
}  // namespace engine

namespace game {

// A door's state: its material, whether it is open, and its code lock. Every copy swings its
// leaf by its animator's "IsOpened", so the leaf's collider stands where players see it.
class DoorInfo : public engine::Component {
public:
    static constexpr std::string_view IsOpened = "IsOpened";
    static constexpr std::string_view AnimatorName = "Door";
    using Code = std::array<std::int32_t, 4>;

    // Authored fields: "currentMaterial" ("None", "Wood", "Metal"), "haveCodeLock", "open".
    void Configure(const engine::FieldReader& fields) override;

    // A code as a lock takes it: exactly four digits 0 to 9.
    static std::optional<Code> CodeOf(const IntArray& code);
    // Lists the account among those who may open the locked door, once.
    void Introduce(const std::string& account);
    // The server's doors swing too: its program loads the door animator from the data folder.
    static void LoadAnimator(engine::World& world, const std::filesystem::path& dataFolder);

    MaterialType currentMaterial = MaterialType::None;
    // Server: the door is open. Client: as last sent; the animator's "IsOpened" follows it.
    bool open = false;
    bool haveCodeLock = false;
    std::vector<std::string>
        introducedPlayers;  // accounts that may open the locked door, once each
    Code currentCode{0, 0, 0, 0};
    std::string codeLockOwner;  // the installer's account; "" none
    engine::Ref<engine::Animator> animator;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
