/*
 * Binds the account and advert component classes to the names that templates use for them, in a
 * single function called with the registry to fill.
 */
#include "game/accounts/AccountComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/accounts/AdInitialize.hpp"
#include "game/accounts/AdvertPanel.hpp"
#include "game/accounts/DatabaseManager.hpp"
#include "game/accounts/FillAccountInfo.hpp"
#include "game/accounts/InterAd.hpp"
#include "game/accounts/PurchaseSheet.hpp"
#include "game/accounts/RewAd.hpp"
#include "game/accounts/ServerRecordWriter.hpp"

namespace game {

// Each string must match the name written in templates, so renaming a class must leave its string
// alone.
void RegisterAccountComponents(engine::ComponentTypes& types) {
    types.Register<InterAd>("InterAd");
    types.Register<RewAd>("RewAd");
    types.Register<AdInitialize>("AdInitialize");
    types.Register<AdvertPanel>("AdvertPanel");
    types.Register<DatabaseManager>("DatabaseManager");
    types.Register<FillAccountInfo>("FillAccountInfo");
    types.Register<ServerRecordWriter>("ServerRecordWriter");
    types.Register<PurchaseSheet>("PurchaseSheet");
}

}  // namespace game
