#pragma once

#include <string>
#include <vector>

#include "backend/client/BackendError.hpp"
#include "backend/client/ListenerEvent.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SingletonPersistent.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The lobby's balance bar: the player's base and donation coins, kept up to date by listeners,
// and the way store purchases and advert rewards become coins (the backend grants them).
// Kept for the whole run; the bar shows only in the lobby. The donation buttons buy the table's
// products in its order (80, 440, 960 and 2200 coins) from the store.
//   {"type": "DatabaseManager", "bar": "Bar", "baseBalanceText": "Bar/Base",
//    "donateBalanceText": "Bar/Donate", "donateButtons": ["Bar/Buy1", ...]}
class DatabaseManager : public engine::SingletonPersistent<DatabaseManager> {
public:
    static constexpr const char* kLobbyScene = "LobbyScene";

    std::string currentUser;
    engine::Ref<engine::Text> baseBalanceText;
    engine::Ref<engine::Text> donateBalanceText;
    engine::Ref<engine::GameObject> bar;

    // The coins a donation product grants; 0 for any other identifier.
    static int CoinsFor(const std::string& product);
    // The profile step ended for `userId`: a manager that started before anyone signed in
    // shows that user's balances from now on.
    static void SignedIn(engine::World& world, const std::string& userId);

    void Configure(const engine::FieldReader& fields) override;

    // The store's purchase-completed event, with the store's receipt for it.
    void OnPurchaseCompleted(const std::string& product, const std::string& receipt);
    // A donation button: buys `product` from the store (the player confirms on its purchase
    // sheet), whose receipt completes the purchase.
    void Purchase(const std::string& product);
    // The rewarded advert's reward, with the advertising service's confirmation of it.
    void test1(const std::string& confirmation);
    void SubscribeToDataChanges(const std::string& userId);
    void GetUserBalance(const std::string& userId);

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;

private:
    void AddCoinsToDonateBalance(const std::string& operation, const nlohmann::json& args);
    void OnBalanceChanged(const backend::ListenerEvent& event, engine::Ref<engine::Text> label);

    std::string barPath, basePath, donatePath;
    std::vector<std::string> donateButtonPaths;
};

}  // namespace game
