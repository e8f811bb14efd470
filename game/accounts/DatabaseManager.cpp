/*
 * Shows the signed-in user's two coin balances and turns purchases and advert rewards into backend
 * grants. Start or SignedIn sets currentUser once, then attaches a listener to each balance record
 * and reads the profile; both routes write the same labels. A donation button runs Purchase, whose
 * receipt comes back to OnPurchaseCompleted and goes on to the backend through
 * AddCoinsToDonateBalance. A grant writes no label itself: the new number is left to the
 * donateBalance listener.
 */
#include "game/accounts/DatabaseManager.hpp"

#include <array>

#include "backend/client/BackendClient.hpp"
#include "backend/shared/DonationProducts.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/PurchaseStore.hpp"
#include "game/accounts/RecordNumber.hpp"
#include "game/accounts/SignedInUser.hpp"

namespace game {

int DatabaseManager::CoinsFor(const std::string& product) {
    for (const auto& entry : backend::kDonationProducts)
        if (product == entry.id) return entry.coins;
    return 0;
}

void DatabaseManager::SignedIn(engine::World& world, const std::string& userId) {
    DatabaseManager* manager = Instance(world);
    // Only the first user is taken: once currentUser is set, later calls return here, so the
    // listeners are not attached twice. An empty id leaves currentUser empty, and a later call can
    // still succeed.
    if (!manager || !manager->currentUser.empty() || userId.empty()) return;
    manager->currentUser = userId;
    manager->SubscribeToDataChanges(userId);
    manager->GetUserBalance(userId);
}

void DatabaseManager::Configure(const engine::FieldReader& fields) {
    fields.Read("bar", barPath);
    fields.Read("baseBalanceText", basePath);
    fields.Read("donateBalanceText", donatePath);
    fields.Read("donateButtons", donateButtonPaths);
    // Button i sells table entry i, and OnAwake indexes the table by button number, so this list
    // must not be longer than the table. A shorter list leaves the last products without a button.
    if (donateButtonPaths.size() > backend::kDonationProducts.size())
        fields.Fail("donateButtons", "more buttons than donation products");
}

void DatabaseManager::OnAwake() {
    engine::GameObject& self = GetGameObject();
    auto child = [&](const std::string& path) -> engine::GameObject* {
        return self.FindChild(path);
    };
    bar = child(barPath);
    baseBalanceText = self.FindChildComponent<engine::Text>(basePath);
    donateBalanceText = self.FindChildComponent<engine::Text>(donatePath);
    engine::Ref<DatabaseManager> me(this);
    for (std::size_t i = 0; i < donateButtonPaths.size(); ++i) {
        // A path that finds no button is skipped but keeps its index: if the first is missing, the
        // second button still sells entry 1, the 440 coin product. The product id is copied into
        // the listener because the listener outlives this loop.
        if (auto* button = self.FindChildComponent<engine::Button>(donateButtonPaths[i]))
            button->onClick.AddListener(
                [me, product = std::string(backend::kDonationProducts[i].id)] {
                    // The manager may be gone by the time of a tap, so the reference is tested on
                    // each one.
                    if (me) me->Purchase(product);
                });
    }
}

void DatabaseManager::Start() {
    const std::string& userId = SignedInUser::Of(GetWorld()).userId;
    // Returning here leaves currentUser empty, so a later SignedIn call can still start the
    // balances.
    if (userId.empty() || !BackendAccess::Get(GetWorld())) {
        GetWorld().GetLog().Error("No user is signed in.");
        return;
    }
    SignedIn(GetWorld(), userId);
}

void DatabaseManager::Update() {
    if (!bar) return;
    bool inLobby = engine::SceneLoader::Of(GetWorld()).ActiveSceneName() == kLobbyScene;
    // The comparison limits SetActive to the moments when the lobby is entered or left, instead of
    // calling it on each update.
    if (bar->ActiveSelf() != inLobby) bar->SetActive(inLobby);
}

void DatabaseManager::SubscribeToDataChanges(const std::string& userId) {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) return;
    const std::string profile = "users/" + userId;
    // The label field is read when an event arrives, not when the listener is attached.
    client->ListenValue(
        profile + "/baseBalance", engine::Ref<DatabaseManager>(this),
        [this](const backend::ListenerEvent& event) { OnBalanceChanged(event, baseBalanceText); });
    client->ListenValue(profile + "/donateBalance", engine::Ref<DatabaseManager>(this),
                        [this](const backend::ListenerEvent& event) {
                            OnBalanceChanged(event, donateBalanceText);
                        });
}

void DatabaseManager::OnBalanceChanged(const backend::ListenerEvent& event,
                                       engine::Ref<engine::Text> label) {
    if (event.type == backend::ListenerEvent::Type::Error) {
        GetWorld().GetLog().Error("Database error: " + event.error.message);
        return;
    }
    // A missing record, or a value that RecordNumber refuses, leaves the label's old text in place
    // instead of showing 0.
    if (!event.snapshot.exists || !label) return;
    if (auto value = RecordNumber(event.snapshot.value)) label->text = std::to_string(*value);
}

void DatabaseManager::GetUserBalance(const std::string& userId) {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) return;
    client->Get("users/" + userId, engine::Ref<DatabaseManager>(this),
                [this](const backend::BackendResult<backend::DataSnapshot>& result) {
                    engine::Log& log = GetWorld().GetLog();
                    // The error is read only when Ok() is false and the value only when it is
                    // true, so this test has to come first.
                    if (!result.Ok())
                        return log.Error("Error getting data: " + result.error->message);
                    if (!result.value.exists || !result.value.value.is_object())
                        return log.Info("No data available for this user.");
                    const nlohmann::json& profile = result.value.value;
                    auto show = [&profile](const char* key, engine::Text* label) {
                        // The profile is const, and [] on a const JSON object is undefined for a
                        // missing key, so contains must be tested first. Each balance stands
                        // alone: a profile with donateBalance "440" and no baseBalance changes
                        // just the donation label, to 440.
                        if (!label || !profile.contains(key)) return;
                        if (auto value = RecordNumber(profile[key]))
                            label->text = std::to_string(*value);
                    };
                    show("baseBalance", baseBalanceText.Get());
                    show("donateBalance", donateBalanceText.Get());
                });
}

void DatabaseManager::OnPurchaseCompleted(const std::string& product, const std::string& receipt) {
    // A result of 0 means the id is not in the product table; it is dropped here, before its
    // receipt is sent to the backend.
    if (CoinsFor(product) == 0) return;
    // The backend checks the receipt and takes the amount from its own table.
    AddCoinsToDonateBalance("grant.donation", {{"productId", product}, {"receipt", receipt}});
}

void DatabaseManager::Purchase(const std::string& product) {
    // The coin count passed here is only for the sheet's text and plays no part in the grant.
    PurchaseStore::Purchase(GetWorld(), product, CoinsFor(product), *this,
                            [me = engine::Ref<DatabaseManager>(this)](const std::string& bought,
                                                                      const std::string& receipt) {
                                if (me) me->OnPurchaseCompleted(bought, receipt);
                            });
}

void DatabaseManager::test1(const std::string& confirmation) {
    // The backend checks the confirmation and takes the amount from its own table.
    AddCoinsToDonateBalance("grant.advertReward", {{"confirmation", confirmation}});
}

void DatabaseManager::AddCoinsToDonateBalance(const std::string& operation,
                                              const nlohmann::json& args) {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) return GetWorld().GetLog().Error("Error updating donateBalance: no backend");
    client->Call(operation, args, engine::Ref<DatabaseManager>(this),
                 [this](const backend::BackendResult<nlohmann::json>& result) {
                     engine::Log& log = GetWorld().GetLog();
                     if (result.Ok())
                         log.Info("donateBalance updated successfully!");
                     else
                         log.Error("Error updating donateBalance: " + result.error->message);
                 });
}

}  // namespace game
