/*
 * Runs one advert impression against the network over HTTP and shows it on the world's advert
 * panel. Show posts the request and Opened handles the answer: on success it opens the panel and
 * then raises the opened, impression and paid events in that order. The panel's callbacks report
 * clicks and closing and ask the network for the reward confirmation. Those callbacks hold weak
 * pointers, so the advert must be owned by a shared_ptr.
 */
#include "game/accounts/StandinAdvert.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/World.hpp"
#include "engine/platform/HttpClient.hpp"
#include "game/accounts/AdvertPanel.hpp"

namespace game {

namespace {
constexpr std::chrono::seconds kTimeout{10};

// Prefers the network's own error string, then the HTTP status, then the transport error; an
// answer with ok set, status 404 and no JSON body gives "status 404".
std::string Failure(const engine::HttpResponse& response) {
    // With exceptions turned off, a malformed body yields a discarded value, which fails
    // is_object.
    const auto body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return body["error"].get<std::string>();
    return response.ok ? "status " + std::to_string(response.status) : response.error;
}
}  // namespace

std::string StandinAdvert::ResponseInfo() const {
    return "stand-in network, impression " + impression.id;
}

void StandinAdvert::Send(const std::string& route,
                         std::function<void(const engine::HttpResponse&)> done) {
    engine::HttpClient::Of(world).Post(network + route,
                                       nlohmann::json{{"impression", impression.id}}.dump(),
                                       kTimeout, *this, std::move(done));
}

void StandinAdvert::Show(RewardHandler earned) {
    if (!CanShow()) return;
    // Set before the request leaves, so a second Show during the wait is refused. It is not reset
    // on failure: each advert gets one attempt.
    shown = true;
    std::weak_ptr<StandinAdvert> me = weak_from_this();
    Send("/adverts/show", [me, earned](const engine::HttpResponse& response) {
        if (auto advert = me.lock()) advert->Opened(response, earned);
    });
}

void StandinAdvert::Opened(const engine::HttpResponse& response, RewardHandler earned) {
    // Destroy may have been called while the request was on its way; then no panel opens and no
    // event is raised.
    if (destroyed) return;
    AdvertPanel* panel = AdvertPanel::Of(world);
    if (!response.Succeeded() || !panel) {
        if (events.failedToOpen) events.failedToOpen(panel ? Failure(response) : "no advert panel");
        return;
    }
    std::weak_ptr<StandinAdvert> me = weak_from_this();
    // Tells Destroy that there is a panel to close; the closed callback clears it again.
    onPanel = true;
    panel->Open(impression.kind, impression.seconds,
                {[me] {
                     if (auto advert = me.lock(); advert && advert->events.clicked)
                         advert->events.clicked();
                 },
                 [me, earned] {
                     if (auto advert = me.lock()) advert->AskForReward(earned);
                 },
                 [me] {
                     auto advert = me.lock();
                     if (!advert) return;
                     advert->onPanel = false;
                     if (advert->events.closed) advert->events.closed();
                 }});
    if (events.opened) events.opened();
    if (events.impression) events.impression();
    if (events.paid) events.paid(impression.paidValue, impression.paidCurrency);
}

void StandinAdvert::AskForReward(RewardHandler earned) {
    if (impression.kind != Kind::Rewarded || !earned) return;
    // The answer's handler captures the world rather than the advert, so it touches no advert
    // member.
    engine::World& home = world;
    Send("/adverts/reward", [&home, earned](const engine::HttpResponse& response) {
        const auto body = nlohmann::json::parse(response.body, nullptr, false);
        // The reward handler runs only with a confirmation string; a failed request, a malformed
        // body or a missing field ends in a warning instead.
        if (!response.Succeeded() || !body.is_object() || !body.contains("confirmation") ||
            !body["confirmation"].is_string())
            return home.GetLog().Warning("The advert network confirmed no reward: " +
                                         engine::Log::PeerText(Failure(response)));
        earned(body["confirmation"].get<std::string>());
    });
}

void StandinAdvert::Destroy() {
    destroyed = true;
    // The panel belongs to the world, so it is closed only while this advert is the one on it.
    if (!onPanel) return;
    onPanel = false;
    if (AdvertPanel* panel = AdvertPanel::Of(world)) panel->Close();
}

}  // namespace game
