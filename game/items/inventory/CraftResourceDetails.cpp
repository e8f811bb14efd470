/*
 * Finds the row's two texts and its icon by child name, for FillCraftItemDetails to fill when it
 * makes a row.
 */
#include "game/items/inventory/CraftResourceDetails.hpp"

#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {

void CraftResourceDetails::Awake() {
    ui::Bind(GetGameObject(), "Total", totalText);
    ui::Bind(GetGameObject(), "Have", haveText);
    ui::Bind(GetGameObject(), "Icon", craftIcon);
}

}  // namespace game
