/*
 * Builds a card for each readable shop entry and carries a purchase from the tap to the backend's
 * answer. Start requests the shop list and then the user's skins; cards are made only after the
 * second answer, because each one must know whether its skin is owned. A tap on an unowned card
 * stores it in targetCard and opens the dialog, confirming sends the skin name to the backend, and
 * Purchased turns the returned status into a message.
 */
#include "game/accounts/ShopManager.hpp"

#include "backend/client/BackendClient.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/CardDetails.hpp"
#include "game/accounts/RecordNumber.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/SkinIcon.hpp"
#include "game/core/HUDMessage.hpp"

namespace game {

void ShopManager::Configure(const engine::FieldReader& fields) {
    fields.Read("cardTemplate", cardTemplate);
    fields.Read("cardParent", cardParentPath);
    fields.Read("warningPanel", warningPanelPath);
    fields.Read("confirmButton", confirmPath);
    fields.Read("cancelButton", cancelPath);
}

void ShopManager::Awake() {
    engine::GameObject& self = GetGameObject();
    cardParent = self.FindChild(cardParentPath);
    warningPanel = self.FindChild(warningPanelPath);
    engine::Ref<ShopManager> me(this);
    if (auto* confirm = self.FindChildComponent<engine::Button>(confirmPath))
        confirm->onClick.AddListener([me] {
            if (me) me->OnConfirmPurchase();
        });
    if (auto* cancel = self.FindChildComponent<engine::Button>(cancelPath))
        cancel->onClick.AddListener([me] {
            if (me) me->OnCancelPurchase();
        });
}

void ShopManager::Start() {
    LoadShopItems();
}

void ShopManager::LoadShopItems() {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) return;
    engine::Ref<ShopManager> me(this);
    client->Get("shop", me, [this, me](const backend::BackendResult<backend::DataSnapshot>& shop) {
        engine::Log& log = GetWorld().GetLog();
        if (!shop.Ok()) return log.Error("Error getting shop data: " + shop.error->message);
        // A missing record, a JSON array, a plain value and an empty object all count as an empty
        // shop.
        if (!shop.value.exists || !shop.value.value.is_object() || shop.value.value.empty())
            return log.Info("No shop items found.");
        // The user and the client are looked up again because the shop's answer arrives later,
        // when either may have changed.
        const std::string& uid = SignedInUser::Of(GetWorld()).userId;
        backend::BackendClient* client = BackendAccess::Get(GetWorld());
        if (uid.empty() || !client) return;
        client->Get("users/" + uid + "/skins", me,
                    [this, entries = shop.value.value](
                        const backend::BackendResult<backend::DataSnapshot>& skins) {
                        // Without the list of owned skins no cards are made, so an owned skin is
                        // not offered for sale by mistake.
                        if (!skins.Ok())
                            return GetWorld().GetLog().Error("Error getting user skins: " +
                                                             skins.error->message);
                        // CreateCard looks for its skinName in this set, so a skin counts as owned
                        // only when a child of the user's skins has exactly that name.
                        const std::set<std::string> owned(skins.value.children.begin(),
                                                          skins.value.children.end());
                        // Entries that are not objects are skipped here because CreateCard reads
                        // fields with value(), which throws on other JSON types.
                        for (const auto& [key, entry] : entries.items())
                            if (entry.is_object()) CreateCard(entry, owned);
                    });
    });
}

void ShopManager::CreateCard(const nlohmann::json& itemData,
                             const std::set<std::string>& userSkins) {
    // A missing skinName becomes null JSON, which fails the is_string test below instead of
    // throwing here.
    const nlohmann::json name = itemData.value("skinName", nlohmann::json());
    const auto modelId = RecordNumber(itemData.value("modelId", nlohmann::json()));
    const auto price = RecordNumber(itemData.value("price", nlohmann::json()));
    // The backend sells nothing from an entry it cannot read either.
    if (!name.is_string() || !modelId || !price || *price < 0) return;
    engine::GameObject* card =
        engine::Assets::Of(GetWorld()).Instantiate(cardTemplate, cardParent.Get());
    if (!card) return;
    // A CardDetails already on the template is reused, so the card does not end up with two.
    auto& details = card->GetComponent<CardDetails>() ? *card->GetComponent<CardDetails>()
                                                      : card->AddComponent<CardDetails>();
    details.skinName = name.get<std::string>();
    details.itemId = *modelId;
    details.price = *price;
    // The template is read by child position: child 0 holds the name text and child 1 the price
    // area, whose own child 1 holds the price. Counts are checked at each level, so a template
    // with fewer children just leaves that text unset.
    engine::GameObject* priceArea = card->ChildCount() > 1 ? card->Child(1) : nullptr;
    if (auto* nameText =
            card->ChildCount() > 0 ? card->Child(0)->GetComponent<engine::Text>() : nullptr)
        nameText->text = details.skinName;
    if (priceArea && priceArea->ChildCount() > 1)
        if (auto* priceText = priceArea->Child(1)->GetComponent<engine::Text>())
            priceText->text = std::to_string(details.price);
    LoadSkinImage(details.skinName + "Icon", card->GetComponent<engine::Image>());
    auto* button = card->GetComponent<engine::Button>();
    if (userSkins.count(details.skinName)) {
        if (priceArea && priceArea->ChildCount() > 0) {
            // An owned skin shows only the last child of the price area. With three children, 0, 1
            // and 2 are switched off and then 2 is switched on again, so the activation has to
            // follow the loop.
            for (std::size_t i = 0; i < priceArea->ChildCount(); ++i)
                priceArea->Child(i)->SetActive(false);
            priceArea->Child(priceArea->ChildCount() - 1)->SetActive(true);
        }
        // Without its button an owned card cannot open the dialog, and the return below keeps a
        // listener from being added.
        if (button) GetWorld().Destroy(button);
        return;
    }
    // The manager and the card are both held as Refs and tested at click time, since either may be
    // gone by then.
    if (button)
        button->onClick.AddListener(
            [me = engine::Ref<ShopManager>(this), card = engine::Ref<CardDetails>(&details)] {
                if (me && card) me->ShowConfirmationDialog(*card.Get());
            });
}

void ShopManager::ShowConfirmationDialog(CardDetails& cardDetails) {
    // OnConfirmPurchase buys whatever targetCard refers to, so the card tapped last is the one
    // that counts.
    targetCard = &cardDetails;
    engine::GameObject* dialog = warningPanel.Get();
    if (!dialog) return;
    engine::GameObject* box = dialog->ChildCount() > 0 ? dialog->Child(0) : nullptr;
    if (auto* question =
            box && box->ChildCount() > 0 ? box->Child(0)->GetComponent<engine::Text>() : nullptr)
        question->text = "Are you sure want to buy " + cardDetails.skinName + "?";
    dialog->SetActive(true);
}

void ShopManager::OnConfirmPurchase() {
    engine::Log& log = GetWorld().GetLog();
    // Null when no card has been tapped yet or when the tapped card has since been destroyed.
    const CardDetails* card = targetCard.Get();
    if (!card) return log.Warning("Target card is null.");
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (SignedInUser::Of(GetWorld()).userId.empty() || !client)
        return log.Warning("No user is currently signed in.");
    if (purchasing) return;
    purchasing = true;
    // Only the skin name is sent; the price held by the card serves for display.
    client->Call("shop.purchaseSkin", {{"skinName", card->skinName}},
                 engine::Ref<ShopManager>(this),
                 [this](const backend::BackendResult<nlohmann::json>& result) {
                     // Cleared before the result is examined, so a failed call does not block the
                     // next attempt.
                     purchasing = false;
                     if (!result.Ok()) return GetWorld().GetLog().Error(result.error->message);
                     Purchased(result.value.value("status", ""));
                 });
}

// Only "purchased" closes the dialog; the other answers leave it open. An answer without a status
// arrives here as an empty string and is logged as unexpected.
void ShopManager::Purchased(const std::string& status) {
    engine::World& world = GetWorld();
    if (status == "insufficientBalance")
        return HUDMessage::ShowMessage(world, "Insufficient balance");
    if (status == "alreadyOwned") return HUDMessage::ShowMessage(world, "Skin already purchased");
    if (status != "purchased") return world.GetLog().Error("unexpected purchase answer " + status);
    HUDMessage::ShowMessage(world, "Skin has been successfully purchased");
    world.GetLog().Info("Balance updated successfully.");
    if (engine::GameObject* dialog = warningPanel.Get()) dialog->SetActive(false);
}

void ShopManager::OnCancelPurchase() {
    GetWorld().GetLog().Info("Canceled");
    if (engine::GameObject* dialog = warningPanel.Get()) dialog->SetActive(false);
}

void ShopManager::LoadSkinImage(const std::string& address, engine::Ref<engine::Image> image) {
    // The game:: prefix is needed: a plain LoadSkinImage would find this two-argument member
    // instead of the free function.
    game::LoadSkinImage(address, image, "Failed to load texture " + address + ": ");
}

}  // namespace game
