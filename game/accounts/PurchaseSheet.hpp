#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The store's purchase sheet: what the tapped product gives, with Buy and Cancel. Buy hands
// the product on; Cancel closes the sheet and nothing is bought. One sheet at a time.
//   {"type": "PurchaseSheet", "sheet": "Sheet", "productText": "Sheet/Product",
//    "buyButton": "Sheet/Buy", "cancelButton": "Sheet/Cancel"} (child paths)
class PurchaseSheet : public engine::Component {
public:
    static constexpr const char* Template = "PurchaseSheet";

    engine::Ref<engine::GameObject> sheet;
    engine::Ref<engine::Text> productText;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> cancelButton;

    // Draws the sheet for a product that grants `coins`; Buy calls `buy`. Null while another
    // sheet is open (the tap is dropped) or when the template is missing.
    static PurchaseSheet* Open(engine::World& world, int coins, std::function<void()> buy);
    // The sheet that is open, or null.
    static PurchaseSheet* Showing(engine::World& world);

    void Configure(const engine::FieldReader& fields) override;
    void Buy();
    void Cancel();

protected:
    void Awake() override;

private:
    std::string sheetPath, productPath, buyPath, cancelPath;
    std::function<void()> buy;
};

}  // namespace game
