/*
 * Fills a world item's asset key, amount and skin name from its configured fields.
 */
#include "game/items/Item.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void Item::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("amount", amount);
    fields.Read("activeSkinName", activeSkinName);
}

}  // namespace game
