/*
 * Requests adverts from the world's AdvertisingService and hands the answer to the owner's field.
 * Load numbers each request and compares that number when the answer arrives, and an accepted
 * advert gets its logging handlers from LogEvents.
 */
#include "game/accounts/AdvertLoader.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
#include "game/accounts/AdvertisingService.hpp"

namespace game {

void AdvertLoader::Load(engine::Component& owner, const std::string& unitId,
                        std::shared_ptr<Advert>& held) {
    // Done before the service is checked, so the old advert goes even when no new one can be
    // requested.
    if (held) held->Destroy();
    held.reset();
    AdvertisingService& service = AdvertisingService::Of(owner.GetWorld());
    if (!service.Configured()) return;
    // If load 1 is still pending when load 2 starts, `loads` is 2 and the answer to 1 is destroyed
    // on arrival.
    const std::uint64_t load = ++loads;
    service.Load(unitId, kind,
                 [me = engine::Ref<engine::Component>(&owner), this, &held, load](
                     std::shared_ptr<Advert> ad, const std::string& error) {
                     // While the owner lives, so do this loader and `held`, its members.
                     if (!me || load != loads) {
                         if (ad) ad->Destroy();
                         return;
                     }
                     engine::Log& log = me->GetWorld().GetLog();
                     // Any error text counts as a failure, even when an advert came with it.
                     if (!ad || !error.empty()) {
                         const std::string line = texts.loadFailed + error;
                         return texts.loadFailedIsError ? log.Error(line) : log.Info(line);
                     }
                     log.Info(texts.loaded + (texts.loadedShowsResponse ? ad->ResponseInfo() : ""));
                     held = ad;
                     LogEvents(*me, *ad);
                 });
}

void AdvertLoader::LogEvents(engine::Component& owner, Advert& ad) const {
    // The handlers live in the advert, which may outlast its owner; the Ref then silences them.
    auto log = [me = engine::Ref<engine::Component>(&owner)](const std::string& line,
                                                             bool error = false) {
        if (!me) return;
        if (error)
            me->GetWorld().GetLog().Error(line);
        else
            me->GetWorld().GetLog().Info(line);
    };
    const AdvertLogTexts& t = texts;
    // The texts are captured by copy, so the handlers do not depend on this loader staying alive.
    ad.events.paid = [log, t](std::int64_t value, const std::string& currency) {
        log(t.paid + std::to_string(value) + " " + currency + t.paidEnd);
    };
    ad.events.impression = [log, line = t.impression] { log(line); };
    ad.events.clicked = [log, line = t.clicked] { log(line); };
    ad.events.opened = [log, line = t.opened] { log(line); };
    ad.events.closed = [log, line = t.closed] { log(line); };
    ad.events.failedToOpen = [log, line = t.failedToOpen](const std::string& error) {
        log(line + error, true);
    };
}

}  // namespace game
