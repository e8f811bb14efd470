#include "game/building/BuildingComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/ConnectionChecker.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/building/ObjectInfo.hpp"

namespace game {

void RegisterBuildingComponents(engine::ComponentTypes& types) {
    types.Register<BlockInfo>("BlockInfo");
    types.Register<ConnectionChecker>("ConnectionChecker");
    types.Register<ObjectInfo>("ObjectInfo");
    types.Register<DoorInfo>("DoorInfo");
}

}  // namespace game
