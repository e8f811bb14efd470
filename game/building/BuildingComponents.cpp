/*
 * Enters the building components in the engine's type table, each under the string by which
 * templates ask for it. It is one flat list: a new component needs its include above and a line
 * here before a template can name it.
 */
#include "game/building/BuildingComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/building/AutoEnableBlockPanel.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildPanelScript.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/BuildingBlock.hpp"
#include "game/building/BuildingInspection.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/Ceiling.hpp"
#include "game/building/CodeLockEntering.hpp"
#include "game/building/CollisionChecker.hpp"
#include "game/building/ConnectedBlocks.hpp"
#include "game/building/ConnectionChecker.hpp"
#include "game/building/Door.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/building/EdgeBlock.hpp"
#include "game/building/EffectLifetime.hpp"
#include "game/building/Foundation.hpp"
#include "game/building/Foundation_triangle.hpp"
#include "game/building/HouseManager.hpp"
#include "game/building/HousesSync.hpp"
#include "game/building/InCabinetScript.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/PickingUpObjectScript.hpp"
#include "game/building/PlacementController.hpp"
#include "game/building/PlacementItems.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/building/StairsBlock.hpp"
#include "game/building/UIParts.hpp"
#include "game/building/UpgradeBuildingScript.hpp"

namespace game {

void RegisterBuildingComponents(engine::ComponentTypes& types) {
    // The string, not the class name, is the key that templates use. Renaming a class therefore
    // leaves the templates valid as long as its string stays, while changing a string means
    // changing the templates that contain it.
    types.Register<BlockInfo>("BlockInfo");
    types.Register<ConnectionChecker>("ConnectionChecker");
    types.Register<ObjectInfo>("ObjectInfo");
    types.Register<DoorInfo>("DoorInfo");
    types.Register<BuildingAreaScript>("BuildingAreaScript");
    types.Register<InCabinetScript>("InCabinetScript");
    types.Register<ConnectedBlocks>("ConnectedBlocks");
    types.Register<HouseManager>("HouseManager");
    types.Register<HousesSync>("HousesSync");
    types.Register<BuildingBlock>("BuildingBlock");
    types.Register<Foundation>("Foundation");
    types.Register<Foundation_triangle>("Foundation_triangle");
    types.Register<Ceiling>("Ceiling");
    types.Register<EdgeBlock>("EdgeBlock");
    types.Register<StairsBlock>("StairsBlock");
    types.Register<Door>("Door");
    types.Register<PlacementItems>("PlacementItems");
    // `BuildingSystem` takes the box for its server test from the object carrying this component,
    // and falls back on the blueprint's root when there is none.
    types.Register<CollisionChecker>("CollisionChecker");
    types.Register<EffectLifetime>("EffectLifetime");
    // `BuildingSystem` and `BuildingInspection` look each other up on their own game object when
    // they awake, and the latter also looks for `PlacementController` there. Templates should
    // therefore put them on the same object; a missing one is read as null and its part is
    // skipped.
    types.Register<BuildingSystem>("BuildingSystem");
    types.Register<BuildingInspection>("BuildingInspection");
    types.Register<PlacementController>("PlacementController");
    types.Register<BuildingToolsScript>("BuildingToolsScript");
    types.Register<ShowTargetHealth>("ShowTargetHealth");
    types.Register<PickingUpObjectScript>("PickingUpObjectScript");
    types.Register<AutoEnableBlockPanel>("AutoEnableBlockPanel");
    types.Register<UpgradeBuildingScript>("UpgradeBuildingScript");
    types.Register<BuildPanelScript>("BuildPanelScript");
    types.Register<UIParts>("UIParts");
    types.Register<CodeLockEntering>("CodeLockEntering");
}

}  // namespace game
