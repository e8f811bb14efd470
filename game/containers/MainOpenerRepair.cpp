// The repair bench's skin calls. They are registered with the opener so that the wire knows
// them; until item skins exist a call is dropped.
#include "game/containers/MainOpener.hpp"

namespace game {

void MainOpener::ChangeChosenItemSkin(std::string, std::int32_t) {}
void MainOpener::ActiveRepairSystem(InventorySlot&, int) {}

}  // namespace game
