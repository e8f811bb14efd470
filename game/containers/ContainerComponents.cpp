/*
 * Ties name strings to the component classes of this folder, so that templates can refer to a
 * component by its string. It holds no state; the one function fills the registry it is given.
 */
#include "game/containers/ContainerComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/containers/AutoSetSpawnPosition.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/containers/BrokenLootBox.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/CabinetSlot.hpp"
#include "game/containers/FurnaceSlot.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/GraveSlot.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/InStorageScript.hpp"
#include "game/containers/LootBagSpill.hpp"
#include "game/containers/LootBoxHealthReader.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/containers/ResearchTableScript.hpp"
#include "game/containers/StationViewers.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/containers/StorageSlot.hpp"

namespace game {

// The string and the class are separate arguments: renaming a class leaves its string unchanged,
// while changing a string breaks the templates that still use the old one.
void RegisterContainerComponents(engine::ComponentTypes& types) {
    types.Register<GraveLootScript>("GraveLootScript");
    types.Register<GeneralLootScript>("GeneralLootScript");
    types.Register<InFurnaceScript>("InFurnaceScript");
    types.Register<BoxBreaker>("BoxBreaker");
    // An opener and its cell are separate entries because they sit on different objects:
    // GraveOpener instantiates a cell template and stops building its window if the result has no
    // GraveSlot.
    types.Register<GraveOpener>("GraveOpener");
    types.Register<GraveSlot>("GraveSlot");
    types.Register<MainOpener>("MainOpener");
    types.Register<InStorageScript>("InStorageScript");
    types.Register<StorageOpener>("StorageOpener");
    types.Register<StorageSlot>("StorageSlot");
    types.Register<CabinetOpener>("CabinetOpener");
    types.Register<CabinetSlot>("CabinetSlot");
    types.Register<LootSlot>("LootSlot");
    types.Register<LootBagSpill>("LootBagSpill");
    types.Register<FurnaceSlot>("FurnaceSlot");
    types.Register<BrokenLootBox>("BrokenLootBox");
    types.Register<AutoSetSpawnPosition>("AutoSetSpawnPosition");
    types.Register<RecyclerLootScript>("RecyclerLootScript");
    types.Register<ResearchTableScript>("ResearchTableScript");
    // This is also the base class of GeneralLootScript, registered above; a template can name the
    // base by itself.
    types.Register<StationViewers>("StationViewers");
    types.Register<LootBoxHealthReader>("LootBoxHealthReader");
}

}  // namespace game
