#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CardDetails;

// The lobby's skin shop: a card per shop entry, the owned ones marked and not clickable, a
// confirmation dialog, and the purchase through the backend (which alone decides the price).
//   {"type": "ShopManager", "cardTemplate": "Lobby_ShopCard", "cardParent": "Cards/Content",
//    "warningPanel": "Dialog", "confirmButton": "Dialog/Confirm", "cancelButton": "Dialog/Cancel"}
class ShopManager : public engine::Component {
public:
    std::string cardTemplate;
    engine::Ref<engine::GameObject> cardParent;
    engine::Ref<engine::GameObject> warningPanel;  // its first child's first child asks
    engine::Ref<CardDetails> targetCard;

    void Configure(const engine::FieldReader& fields) override;

    void LoadShopItems();
    void CreateCard(const nlohmann::json& itemData, const std::set<std::string>& userSkins);
    void ShowConfirmationDialog(CardDetails& cardDetails);
    void OnConfirmPurchase();
    void OnCancelPurchase();
    void LoadSkinImage(const std::string& address, engine::Ref<engine::Image> image);

protected:
    void Awake() override;
    void Start() override;

private:
    void Purchased(const std::string& status);

    std::string cardParentPath, warningPanelPath, confirmPath, cancelPath;
    bool purchasing = false;  // a confirm tap while a purchase is on its way is ignored
};

}  // namespace game
