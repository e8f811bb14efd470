/*
 * Takes a purchase from the player's confirmation to the store's receipt. Purchase opens the
 * sheet, whose Buy button runs Request; that posts the product id as JSON and checks the answer
 * before calling done. The store's address is kept per world and is tested only after the player
 * confirms.
 */
#include "game/accounts/PurchaseStore.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/World.hpp"
#include "engine/platform/HttpClient.hpp"
#include "game/accounts/PurchaseSheet.hpp"

namespace game {

namespace {
constexpr std::chrono::seconds kTimeout{15};
}

void PurchaseStore::Use(engine::World& world, const std::string& address) {
    world.Statics<PurchaseStore>().address = address;
}

void PurchaseStore::Purchase(engine::World& world, const std::string& product, int coins,
                             const engine::Lifetime& owner, Completed done) {
    PurchaseSheet::Open(world, coins,
                        [&world, product, life = owner.LifeToken(), done = std::move(done)] {
                            Request(world, product, life, done);
                        });
}

void PurchaseStore::Request(engine::World& world, const std::string& product,
                            std::weak_ptr<const void> owner, Completed done) {
    PurchaseStore& store = world.Statics<PurchaseStore>();
    if (store.address.empty()) return world.GetLog().Error("Purchase failed: no store");
    engine::HttpClient::Of(world).Post(
        store.address + "/purchase", nlohmann::json{{"productId", product}}.dump(), kTimeout,
        store.requests,
        [&world, product, owner, done = std::move(done)](const engine::HttpResponse& response) {
            // The buyer may have gone while the request ran; the answer is then dropped without a
            // log line.
            if (owner.expired()) return;
            // With exceptions turned off, malformed JSON gives a discarded value, which fails the
            // is_object test below. That test must come before value(), which throws on anything
            // but an object.
            const auto body = nlohmann::json::parse(response.body, nullptr, false);
            // An answer that arrives but is unusable is logged by its status, so "status 200" in
            // the log points to the body, not the connection.
            if (!response.Succeeded() || !body.is_object() ||
                body.value("productId", std::string()) != product || !body.contains("receipt") ||
                !body["receipt"].is_string())
                return world.GetLog().Error(
                    "Purchase failed: " +
                    (response.ok ? "status " + std::to_string(response.status) : response.error));
            done(product, body["receipt"].get<std::string>());
        });
}

}  // namespace game
