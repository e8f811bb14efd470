/*
 * Asks the advert network for impressions and turns its JSON answers into StandinAdvert objects.
 * Load posts the unit and account, checks the kind and id that come back, and calls done with
 * either an advert and an empty text or null and a reason. A requested load delay is spent on the
 * advert panel's timer before done runs.
 */
#include "game/accounts/StandinAdvertising.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/World.hpp"
#include "engine/platform/HttpClient.hpp"
#include "game/accounts/AdvertPanel.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/StandinAdvert.hpp"

namespace game {

namespace {
constexpr std::chrono::seconds kTimeout{10};

// Keeps the result between 0 and kMaxSeconds: 500 becomes 120, -3 becomes 0, and a missing key or
// a non-number gives 0.
double Seconds(const nlohmann::json& body, const char* key) {
    const double value = body.contains(key) && body[key].is_number() ? body[key].get<double>() : 0;
    return std::isfinite(value) ? std::clamp(value, 0.0, StandinAdvertising::kMaxSeconds) : 0;
}

// Accepts a body that is not an object, so Load can ask even a malformed answer for its error
// text.
std::string Text(const nlohmann::json& body, const char* key) {
    return body.is_object() && body.contains(key) && body[key].is_string()
               ? body[key].get<std::string>()
               : std::string();
}
}  // namespace

void StandinAdvertising::Initialize(std::function<void(bool status)> done) {
    world.Post([life = LifeToken(), done = std::move(done)] {
        // The life token keeps done from being called once this service has been destroyed.
        if (!life.expired()) done(true);
    });
}

void StandinAdvertising::Load(const std::string& unitId, Advert::Kind kind, Loaded done) {
    const nlohmann::json request = {{"unit", unitId}, {"account", SignedInUser::Of(world).userId}};
    engine::HttpClient::Of(world).Post(
        network + "/adverts/load", request.dump(), kTimeout, *this,
        [this, kind, done](const engine::HttpResponse& response) {
            const auto body = nlohmann::json::parse(response.body, nullptr, false);
            const char* wanted = kind == Advert::Kind::Rewarded ? "rewarded" : "interstitial";
            if (!response.Succeeded() || !body.is_object())
                return done(nullptr,
                            !Text(body, "error").empty()
                                ? Text(body, "error")
                                : (response.ok ? "status " + std::to_string(response.status)
                                               : response.error));
            // An interstitial sent in answer to a rewarded request is refused, as is an impression
            // without an id, which the later show and reward requests have to send.
            if (Text(body, "kind") != wanted || Text(body, "impression").empty())
                return done(nullptr, "the network sent another kind of advert");
            // Payment details are optional: without them the value is 0 and the currency empty.
            // Only an integer value counts, so 1.5 also becomes 0.
            const nlohmann::json paid =
                body.contains("paid") ? body["paid"] : nlohmann::json::object();
            StandinAdvert::Impression impression{
                Text(body, "impression"), kind, Seconds(body, "seconds"),
                paid.is_object() && paid.contains("value") && paid["value"].is_number_integer()
                    ? paid["value"].get<std::int64_t>()
                    : 0,
                Text(paid, "currency")};
            auto advert = std::make_shared<StandinAdvert>(world, network, impression);
            AdvertPanel* panel = AdvertPanel::Of(world);
            const double delay = Seconds(body, "loadDelaySeconds");
            // Without a panel there is no timer to wait on, so the advert is delivered at once.
            if (!panel || delay <= 0) return done(advert, "");
            // The callback's copy of the shared_ptr keeps the advert alive until the delay is
            // over.
            panel->Later(delay, [advert, done] { done(advert, ""); });
        });
}

}  // namespace game
