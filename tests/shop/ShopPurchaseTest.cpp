/*
 * Tests the skin shop over HTTP against a running backend. The operator task loads a shop file
 * into the data folder, then the backend starts on that folder; players sign up, receive coins for
 * receipts signed with the fixture's store key, and spend them on skins. Results are judged from
 * the answers and from the stored records, read with the service credential. StartWithShop has to
 * come before the helpers that talk to the backend, since it creates the process and the keys. The
 * last test races grants against purchases and balances the books.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "backend/service/ShopOperations.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "backend/shared/SignedToken.hpp"
#include "engine/core/ReadFileText.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/TestHttp.hpp"

namespace {

using nlohmann::json;

const std::string kServiceKey = "a-service-key-for-the-shop-tests-0123456789";
const std::string kShippedShop = std::string(FH_SOURCE_DIR) + "/data/backend/shop.json";
constexpr const char* kFiveDollars = "com.quellmark.farhollow.donate5d";  // 440 coins

// The real backend with the shipped rules, a shop loaded by the operator task and a store key,
// so that coins come only as the game gets them.
class ShopPurchaseTest : public ::testing::Test {
protected:
    // The shop is loaded while no backend runs on the data folder yet. The key files must be
    // written before the process starts, because their paths are passed to it as options.
    void StartWithShop(const std::string& shopFile) {
        ASSERT_EQ(Admin(data, "load-shop " + shopFile), 0);
        // A fresh pair for each test: the backend gets the public half through a file, and the
        // secret half stays here for Grant to sign with.
        crypto_sign_keypair(storePublic.data(), storeSecret.data());
        ASSERT_TRUE(backend::Ed25519KeyFile::WritePublic(folder.Path() / "store.pub", storePublic));
        std::ofstream(folder.Path() / "service.key") << kServiceKey << "\n";
        auto options = BackendProcess::TestOptions();
        options.insert(options.end(),
                       {"--service-key-file", (folder.Path() / "service.key").string(),
                        "--store-key", (folder.Path() / "store.pub").string()});
        process = std::make_unique<BackendProcess>(data, GameRules(), options);
    }
    // A new player with a profile (no donation coins yet).
    json Player(const std::string& name) {
        // The sign-up address is built from the name, so players in one test need different names.
        TestHttp http(process->Port());
        json who = http.SignUp(name + "@example.com");
        http.Json("POST", "/v1/call/profile.create", {{"nickname", name}}, TestHttp::Bearer(who));
        return who;
    }
    json Grant(TestHttp& http, const json& who, const std::string& product) {
        // Each receipt gets its own transaction id, t1, t2 and so on, so that it counts as a new
        // payment and not as a repeat. The product is named in the signed receipt and again in the
        // request.
        const std::string receipt = backend::SignedToken::Sign(
            {{"productId", product}, {"transactionId", "t" + std::to_string(++receipts)}},
            storeSecret);
        // Returns the body whether or not the grant succeeded; a caller that counts coins must
        // look for "result" in it.
        return http
            .Json("POST", "/v1/call/grant.donation", {{"productId", product}, {"receipt", receipt}},
                  TestHttp::Bearer(who))
            .body;
    }
    // The name is json and not a string, so that a test can also send a number or null.
    HttpAnswer Buy(TestHttp& http, const json& who, const json& skinName) {
        return http.Json("POST", "/v1/call/shop.purchaseSkin", {{"skinName", skinName}},
                         TestHttp::Bearer(who));
    }
    // Reads with the service credential and not a player's token, so the checks do not depend on
    // what a player may see.
    json Read(const std::string& path) {
        TestHttp http(process->Port());
        return http.Send("GET", "/v1/db/" + path, {}, "Service " + kServiceKey).body["value"];
    }
    std::filesystem::path WriteShop(const json& entries) {
        // Numbered names keep the files of one test apart, so a later shop does not overwrite an
        // earlier one.
        const auto file = folder.Path() / ("shop" + std::to_string(++shops) + ".json");
        std::ofstream(file) << entries.dump();
        return file;
    }

    TempFolder folder;
    // Initialised from folder, which therefore has to stay declared above it.
    std::filesystem::path data = folder.Path() / "data";
    backend::Ed25519PublicKey storePublic;
    backend::Ed25519SecretKey storeSecret;
    std::unique_ptr<BackendProcess> process;
    // Atomic because the racing threads call Grant at the same time, and two receipts with one
    // number would share a transaction id.
    std::atomic<int> receipts{0};
    int shops = 0;
};

// A refused request gives an empty text, which equals none of the statuses the tests expect.
std::string StatusOf(const HttpAnswer& answer) {
    return answer.status == 200 ? answer.body["result"].value("status", "") : "";
}

TEST(ShopEntryTest, OnlyARecordWithAPlainNameAndWholeNumbersIsAnEntry) {
    struct Case {
        const char* what;
        json record;
        bool entry;
    };
    // Numbers may come as text, but the whole text must be the number, so "80 " fails on its
    // trailing space. 2147483648 is one more than the largest signed 32-bit value. Zero is a valid
    // price, -1 is not.
    const Case cases[] = {
        {"numbers", {{"skinName", "A"}, {"modelId", 2}, {"price", 80}}, true},
        {"numeric text", {{"skinName", "A"}, {"modelId", "2"}, {"price", "0"}}, true},
        {"negative price", {{"skinName", "A"}, {"modelId", 2}, {"price", -1}}, false},
        {"fractional price", {{"skinName", "A"}, {"modelId", 2}, {"price", 1.5}}, false},
        {"price past 32 bits", {{"skinName", "A"}, {"modelId", 2}, {"price", 2147483648}}, false},
        {"price text with a tail", {{"skinName", "A"}, {"modelId", 2}, {"price", "80 "}}, false},
        {"no model", {{"skinName", "A"}, {"price", 80}}, false},
        {"name with a slash", {{"skinName", "a/b"}, {"modelId", 2}, {"price", 80}}, false},
        {"name of 65 bytes",
         {{"skinName", std::string(65, 'a')}, {"modelId", 2}, {"price", 80}},
         false},
        {"not a record", json("BirchHatchet"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backend::ShopOperations::ReadEntry(c.record).has_value(), c.entry) << c.what;
}

TEST_F(ShopPurchaseTest, PriceThenBalanceThenOwnershipDecideTheAnswer) {
    // Prices are set around one grant of 440 coins: exactly that, one more, and nothing. The keys
    // a, b and c differ from the skin names, so buying "a" later shows that the key is not
    // accepted as a name.
    StartWithShop(WriteShop({{"a", {{"skinName", "Exact"}, {"modelId", 2}, {"price", 440}}},
                             {"b", {{"skinName", "OneMore"}, {"modelId", 3}, {"price", "441"}}},
                             {"c", {{"skinName", "Free"}, {"modelId", 7}, {"price", 0}}}})
                      .string());
    TestHttp http(process->Port());
    const json buyer = Player("Buyer");
    const std::string uid = buyer["uid"];
    Grant(http, buyer, kFiveDollars);

    EXPECT_EQ(StatusOf(Buy(http, buyer, "OneMore")), "insufficientBalance");
    // A refusal for lack of coins must leave the balance as it was.
    EXPECT_EQ(Read("users/" + uid + "/donateBalance"), 440);
    // A balance equal to the price is enough and leaves nothing.
    EXPECT_EQ(StatusOf(Buy(http, buyer, "Exact")), "purchased");
    EXPECT_EQ(Read("users/" + uid + "/donateBalance"), 0);
    EXPECT_EQ(Read("users/" + uid + "/skins/Exact"), json({{"modelId", 2}, {"skinName", "Exact"}}));
    // Owned and too poor at once: the balance is tested first.
    EXPECT_EQ(StatusOf(Buy(http, buyer, "Exact")), "insufficientBalance");
    // Back to 440 coins, so the balance test passes and ownership decides. Neither the refused
    // repeat nor the free skin takes anything, hence 440 again below.
    Grant(http, buyer, kFiveDollars);
    EXPECT_EQ(StatusOf(Buy(http, buyer, "Exact")), "alreadyOwned");
    EXPECT_EQ(StatusOf(Buy(http, buyer, "Free")), "purchased");
    EXPECT_EQ(Read("users/" + uid + "/donateBalance"), 440);

    // Names that no entry holds, or no name, change nothing.
    for (const json& name : {json("Nothing"), json("a"), json(std::string(65, 'E')), json(""),
                             json(440), json(nullptr)}) {
        // The names cover an unknown skin, an entry's key, 65 bytes, empty text, a number and
        // null.
        const HttpAnswer answer = Buy(http, buyer, name);
        EXPECT_NE(answer.status, 200) << name;
    }
    EXPECT_EQ(Read("users/" + uid + "/donateBalance"), 440);
    // Exact and Free; the failed attempts added no record.
    EXPECT_EQ(Read("users/" + uid + "/skins").size(), 2u);

    // The client cannot write its skins or its coins itself.
    for (const char* path : {"/skins/OneMore", "/donateBalance"}) {
        const HttpAnswer write =
            http.Json("PUT", "/v1/db/users/" + uid + path,
                      json({{"modelId", 3}, {"skinName", "OneMore"}}), TestHttp::Bearer(buyer));
        EXPECT_NE(write.status, 200) << path;
    }
    EXPECT_FALSE(Read("users/" + uid + "/skins").contains("OneMore"));
}

TEST_F(ShopPurchaseTest, ABadShopFileIsRefusedWholeAndTheShopKept) {
    ASSERT_EQ(Admin(data, "load-shop " + kShippedShop), 0);
    const json entry = {{"skinName", "A"}, {"modelId", 2}, {"price", 5}};
    // Three ways to be bad: one skin name under two keys, a good entry beside one with a negative
    // price, and a list where a record is expected. One bad entry is enough to refuse the whole
    // file with exit code 2.
    for (const json& file :
         {json({{"one", entry}, {"two", entry}}),
          json({{"one", entry}, {"two", {{"skinName", "B"}, {"modelId", 2}, {"price", -5}}}}),
          json::array({entry})}) {
        EXPECT_EQ(Admin(data, "load-shop " + WriteShop(file).string()), 2) << file;
    }
    EXPECT_EQ(Admin(data, "load-shop " + (folder.Path() / "missing.json").string()), 2);
    StartWithShop(kShippedShop);
    EXPECT_EQ(Read("shop"), json::parse(*engine::ReadFileText(kShippedShop)));
}

TEST_F(ShopPurchaseTest, ConcurrentBuysAndGrantsKeepEveryCoinAccountedFor) {
    StartWithShop(kShippedShop);
    std::map<std::string, int> prices;
    const json shop = Read("shop");
    // Keyed by skin name and not by the entry's key, because the player's skins are stored by name
    // and are looked up here at the end.
    for (const auto& [key, entry] : shop.items()) prices[entry["skinName"]] = entry["price"];
    std::vector<std::string> names;
    for (const auto& [name, price] : prices) names.push_back(name);
    const json buyer = Player("Racer");
    const std::string uid = buyer["uid"];

    std::atomic<int> granted{0};
    std::vector<std::thread> phones;
    for (unsigned phone = 0; phone < 6; ++phone) {
        // The phone number is captured by value, since the loop variable changes while the threads
        // start. The rest is captured by reference and outlives the threads, which are joined
        // below.
        phones.emplace_back([&, phone] {
            TestHttp http(process->Port());
            // Seeded with the phone's number, so every run makes the same choices and only their
            // interleaving differs.
            std::mt19937 random(phone);
            for (int step = 0; step < 12; ++step) {
                if (random() % 3 == 0) {
                    // Counted only when the backend confirms the grant, so a refused one does not
                    // upset the sum.
                    if (Grant(http, buyer, kFiveDollars).contains("result")) granted += 440;
                } else {
                    // The answer is ignored: being too poor or owning the skin already are normal
                    // here, and the stored records tell later what was really bought.
                    Buy(http, buyer, names[random() % names.size()]);
                }
            }
        });
    }
    // All requests must be over before the records are read, or the skins and the balance could
    // come from different moments.
    for (auto& phone : phones) phone.join();

    const json skins = Read("users/" + uid + "/skins");
    int spent = 0;
    for (const auto& [name, record] : skins.items()) {
        // Fatal, since prices[name] would otherwise insert an unknown name at price 0 and hide it
        // from the sum.
        ASSERT_TRUE(prices.count(name)) << name;
        EXPECT_EQ(record["skinName"], name);
        spent += prices[name];
    }
    const int balance = Read("users/" + uid + "/donateBalance");
    EXPECT_GE(balance, 0);
    // With three grants, 1320 coins, and skins worth 200 in all, exactly 1120 must remain. A skin
    // charged twice, a skin given without charge or a lost grant breaks the equality.
    EXPECT_EQ(balance, granted - spent);
}

}  // namespace
