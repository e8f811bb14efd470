/*
 * Shows a reusable purchase sheet and runs a stored callback when the player confirms. Open makes
 * the sheet from its template when the world has none and otherwise reuses it, replacing the text
 * and the callback. Buy and Cancel both hide the sheet and empty the callback, so each Open leads
 * to at most one purchase.
 */
#include "game/accounts/PurchaseSheet.hpp"

#include <utility>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

void PurchaseSheet::Configure(const engine::FieldReader& fields) {
    fields.Read("sheet", sheetPath);
    fields.Read("productText", productPath);
    fields.Read("buyButton", buyPath);
    fields.Read("cancelButton", cancelPath);
}

void PurchaseSheet::Awake() {
    engine::GameObject& self = GetGameObject();
    sheet = self.FindChild(sheetPath);
    productText = self.FindChildComponent<engine::Text>(productPath);
    buyButton = self.FindChildComponent<engine::Button>(buyPath);
    cancelButton = self.FindChildComponent<engine::Button>(cancelPath);
    engine::Ref<PurchaseSheet> me(this);
    if (buyButton)
        buyButton->onClick.AddListener([me] {
            if (me) me->Buy();
        });
    if (cancelButton)
        cancelButton->onClick.AddListener([me] {
            if (me) me->Cancel();
        });
}

PurchaseSheet* PurchaseSheet::Showing(engine::World& world) {
    PurchaseSheet* found = world.FindObjectOfType<PurchaseSheet>(true);
    // A closed sheet's component stays in the world, so finding one is not enough: its sheet
    // object must be active as well.
    return found && found->sheet && found->sheet->ActiveInHierarchy() ? found : nullptr;
}

PurchaseSheet* PurchaseSheet::Open(engine::World& world, int coins, std::function<void()> buy) {
    if (Showing(world)) return nullptr;
    PurchaseSheet* found = world.FindObjectOfType<PurchaseSheet>(true);
    if (!found) {
        engine::GameObject* made = engine::Assets::Of(world).Instantiate(Template);
        found = made ? made->GetComponent<PurchaseSheet>() : nullptr;
        // Awake fills the sheet reference, so it is null when the template has no child at the
        // configured path.
        if (!found || !found->sheet) {
            world.GetLog().Error("Purchase failed: no purchase sheet");
            return nullptr;
        }
    }
    found->GetGameObject().SetActive(true);
    found->buy = std::move(buy);
    if (found->productText) found->productText->text = "Buy " + std::to_string(coins) + " Gold?";
    found->sheet->SetActive(true);
    return found;
}

void PurchaseSheet::Buy() {
    if (sheet) sheet->SetActive(false);
    // The callback is taken out before it runs, so a second call does nothing. With the sheet
    // already hidden, the callback can open a new one without being refused or having the new
    // callback cleared.
    if (auto chosen = std::exchange(buy, nullptr)) chosen();
}

void PurchaseSheet::Cancel() {
    if (sheet) sheet->SetActive(false);
    buy = nullptr;
}

}  // namespace game
