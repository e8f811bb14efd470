#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "backend/client/ListenerEvent.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The lobby's locker: a card per owned skin, kept live by listeners on the account's skins, and
// the list the repair bench reads (SkinListManager) refreshed with every reload.
//   {"type": "StorageManager", "cardTemplate": "Lobby_LockerCard", "cardParent": "Cards/Content"}
class StorageManager : public engine::Component {
public:
    std::string cardTemplate;
    engine::Ref<engine::GameObject> cardParent;

    void Configure(const engine::FieldReader& fields) override;

    void LoadUserSkins();
    // False for a record that is not a map or whose "modelId" is not an integer: no card.
    bool CreateCard(const nlohmann::json& skinData);
    void AddSkinsListener();
    void HandleChildAdded(const backend::ListenerEvent& e);
    void HandleChildRemoved(const backend::ListenerEvent& e);
    void LoadSkinImage(const std::string& address, engine::Ref<engine::Image> image);

protected:
    void Awake() override;
    void Start() override;

private:
    std::string cardParentPath;
};

}  // namespace game
