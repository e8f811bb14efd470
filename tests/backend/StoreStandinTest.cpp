#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/standin/ReceiptSigner.hpp"
#include "backend/shared/Base64Url.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/StandinProcess.hpp"
#include "tests/backend/TestHttp.hpp"

namespace {

const std::string kTenDollars = "com.quellmark.farhollow.donate10d";

// The stand-in and the backend that trusts its key, as ./run starts them.
class StoreStandinTest : public ::testing::Test {
protected:
    // The store starts first, because the backend's options name the public key file in the
    // store's folder.
    void SetUp() override {
        store =
            std::make_unique<StandinProcess>(folder.Path() / "store", folder.Path() / "store.log");
        auto options = BackendProcess::TestOptions();
        options.insert(options.end(), {"--store-key", store->PublicKeyFile().string()});
        backend = std::make_unique<BackendProcess>(folder.Path() / "data", GameRules(), options);
        http = std::make_unique<TestHttp>(backend->Port());
    }
    // Returns the sign-up answer, which Grant needs for its bearer token.
    nlohmann::json Buyer(const std::string& name) {
        auto who = http->SignUp(name + "@example.com");
        EXPECT_EQ(http->Json("POST", "/v1/call/profile.create", {{"nickname", name}},
                             TestHttp::Bearer(who))
                      .status,
                  200);
        return who;
    }
    HttpAnswer Grant(const nlohmann::json& who, const std::string& product,
                     const std::string& receipt) {
        return http->Json("POST", "/v1/call/grant.donation",
                          {{"productId", product}, {"receipt", receipt}}, TestHttp::Bearer(who));
    }

    // Destroyed from the bottom up, so both processes go before the folder that holds their files.
    TempFolder folder;
    std::unique_ptr<StandinProcess> store;
    std::unique_ptr<BackendProcess> backend;
    std::unique_ptr<TestHttp> http;
};

TEST_F(StoreStandinTest, APurchaseGrantsItsCoinsOnceAndForgedReceiptsNothing) {
    auto buyer = Buyer("Buyer");
    const auto bought = store->Purchase(kTenDollars);
    ASSERT_EQ(bought.status, 200);
    ASSERT_EQ(bought.body["productId"], kTenDollars);
    const std::string receipt = bought.body["receipt"];
    EXPECT_EQ(Grant(buyer, kTenDollars, receipt).body["result"],
              nlohmann::json({{"granted", 960}, {"donateBalance", 960}}));

    // Another key pair in the stand-in's own form: the backend trusts only the store's key.
    const ReceiptSigner forger(folder.Path() / "forger");
    // A cheap product's receipt whose claims are rewritten to name the dear one.
    const std::string cheap = store->Purchase("com.quellmark.farhollow.donate1d").body["receipt"];
    // A receipt has three parts joined by dots, the middle one being its claims as Base64Url JSON.
    // The rewrite keeps the first part and the signature with their dots and swaps only the
    // middle, so the signature still belongs to the cheap product's claims.
    const auto first = cheap.find('.'), second = cheap.find('.', first + 1);
    auto claims = nlohmann::json::parse(
        *backend::Base64Url::Decode(cheap.substr(first + 1, second - first - 1)));
    claims["productId"] = kTenDollars;
    const std::string rewritten = cheap.substr(0, first + 1) +
                                  backend::Base64Url::Encode(claims.dump()) + cheap.substr(second);
    struct Refusal {
        const char* what;
        nlohmann::json who;
        std::string product, receipt;
    };
    // The second row shows that a spent receipt is spent for all accounts, not just for the one
    // that used it. In the last row the receipt is genuine and has never been granted, so only the
    // mismatch between its product and the requested one can refuse it.
    const std::vector<Refusal> refusals = {
        {"the receipt again", buyer, kTenDollars, receipt},
        {"the receipt again, by another account", Buyer("Other"), kTenDollars, receipt},
        {"another key's receipt", buyer, kTenDollars, forger.Sign(kTenDollars)},
        {"a rewritten receipt", buyer, kTenDollars, rewritten},
        {"a cheaper product's receipt", buyer, kTenDollars, cheap},
    };
    for (const auto& refusal : refusals) {
        const auto answer = Grant(refusal.who, refusal.product, refusal.receipt);
        EXPECT_EQ(answer.status, 409) << refusal.what;
        EXPECT_FALSE(answer.body.contains("result")) << refusal.what;
    }
    // The next genuine purchase counts from the one granted balance.
    EXPECT_EQ(Grant(buyer, kTenDollars, store->Purchase(kTenDollars).body["receipt"])
                  .body["result"]["donateBalance"],
              1920);
}

TEST_F(StoreStandinTest, TheStandinKeepsItsKeyAndRefusesMalformedPurchases) {
    const auto key = backend::Ed25519KeyFile::ReadPublic(store->PublicKeyFile());
    ASSERT_TRUE(key);
    // The old process must be gone before the new one opens the same folder; plain assignment
    // would build the new one first.
    store.reset();
    store = std::make_unique<StandinProcess>(folder.Path() / "store", folder.Path() / "again.log");
    EXPECT_EQ(backend::Ed25519KeyFile::ReadPublic(store->PublicKeyFile()), key);
    // The backend was not restarted and still holds the key it was given, so this grant succeeds
    // only if the new process signs with the old key.
    EXPECT_EQ(Grant(Buyer("Later"), kTenDollars, store->Purchase(kTenDollars).body["receipt"])
                  .body["result"]["granted"],
              960);

    // Made after the restart, since the new process may have another port.
    TestHttp raw(store->Port());
    // In turn: no JSON, no product, a product of the wrong type, an empty one, and one of 200
    // characters.
    const std::vector<std::string> bodies = {"not json", "{}", R"({"productId": 5})",
                                             R"({"productId": ""})",
                                             R"({"productId": ")" + std::string(200, 'x') + "\"}"};
    for (const auto& body : bodies)
        EXPECT_EQ(raw.Send("POST", "/purchase", body).status, 400) << body;
}

}  // namespace
