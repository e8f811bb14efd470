#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SingletonPersistent.hpp"

namespace game {

// The player's owned skins as the locker last loaded them, kept for the whole run: records
// {"modelId", "skinName"} in the backend's order. The repair bench offers skins from here.
class SkinListManager : public engine::SingletonPersistent<SkinListManager> {
public:
    std::vector<nlohmann::json> userSkins;

    void UpdateSkinList(std::vector<nlohmann::json> skins) { userSkins = std::move(skins); }
};

}  // namespace game
