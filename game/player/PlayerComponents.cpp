#include "game/player/PlayerComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/SleepingBagInfo.hpp"

namespace game {

void RegisterPlayerComponents(engine::ComponentTypes& types) {
    types.Register<Indicators>("Indicators");
    types.Register<MobileCharacterController>("MobileCharacterController");
    types.Register<SleepingBagInfo>("SleepingBagInfo");
}

}  // namespace game
