/*
 * Checks the profile and donation operations in two ways: over HTTP against a real backend
 * process, and directly on a tree kept in a temporary SQLite file. The fixture starts the process;
 * its tests act as signed-up players and read the stored tree back with the service key. The
 * direct tests run an operation inside a tree transaction, so they can plant stored values first.
 * The race tests give each thread its own connection and then compare stored totals, where a lost
 * or doubled update would show.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "backend/service/ApiError.hpp"
#include "backend/service/DonationOperations.hpp"
#include "backend/service/NicknameRule.hpp"
#include "backend/service/ProfileOperations.hpp"
#include "backend/service/SqliteStorage.hpp"
#include "backend/service/TreeService.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/TestHttp.hpp"

using backend::Json;
using backend::TreePath;

namespace {

const std::string kServiceKey = "a-service-key-for-game-servers-0123456789";
const std::string kFriend = "DefaultFriendAccountId00000A";

// A key pair that signs purchase receipts. The backend is given the public half of one instance; a
// second instance makes well-formed receipts whose signature does not match it.
struct StoreKeys {
    backend::Ed25519PublicKey publicKey;
    backend::Ed25519SecretKey secretKey;
    StoreKeys() { crypto_sign_keypair(publicKey.data(), secretKey.data()); }
    std::string Receipt(const std::string& product, const std::string& transaction) const {
        return backend::SignedToken::Sign({{"productId", product}, {"transactionId", transaction}},
                                          secretKey);
    }
};

// The real backend with the shipped rules, a store key and a default friend.
class AccountOperationsTest : public ::testing::Test {
protected:
    // Order matters: both key files must be on disk before the process is started with their
    // paths, and the HTTP client needs the port of the running process.
    void SetUp() override {
        ASSERT_TRUE(
            backend::Ed25519KeyFile::WritePublic(folder.Path() / "store.pub", store.publicKey));
        // The unnamed stream is closed at the end of the statement, which flushes the key before
        // the backend can read it.
        std::ofstream(folder.Path() / "service.key") << kServiceKey << "\n";
        auto options = BackendProcess::TestOptions();
        options.insert(
            options.end(),
            {"--service-key-file", (folder.Path() / "service.key").string(), "--store-key",
             (folder.Path() / "store.pub").string(), "--default-friend", kFriend});
        process = std::make_unique<BackendProcess>(folder.Path() / "data", GameRules(), options);
        http = std::make_unique<TestHttp>(process->Port());
    }

    // The index makes the address unique, so different indexes within one test give different
    // accounts.
    nlohmann::json NewAccount(int index) {
        return http->SignUp("player" + std::to_string(index) + "@example.com");
    }
    // Takes the client as an argument so that a racing thread can pass its own connection instead
    // of sharing the fixture's.
    static HttpAnswer Call(TestHttp& client, const std::string& operation,
                           const nlohmann::json& args, const nlohmann::json& who) {
        return client.Json("POST", "/v1/call/" + operation, args, TestHttp::Bearer(who));
    }
    HttpAnswer Call(const std::string& operation, const nlohmann::json& args,
                    const nlohmann::json& who) {
        return Call(*http, operation, args, who);
    }
    // Reads with the service key, not as a player, so checks do not depend on what a player may
    // see. A path that holds nothing reads as null, which the play time test relies on.
    nlohmann::json Read(const std::string& path) {
        return http->Send("GET", "/v1/db/" + path, {}, "Service " + kServiceKey).body["value"];
    }

    // Members are destroyed in reverse order: the client goes first, then the process, and the
    // folder that holds the process's data goes last.
    TempFolder folder;
    StoreKeys store;
    std::unique_ptr<BackendProcess> process;
    std::unique_ptr<TestHttp> http;
};

// The "status" a profile creation answered; empty for a refusal.
std::string StatusOf(const HttpAnswer& answer) {
    // The answer is const, and indexing a const JSON object with a missing key is undefined, so
    // the key is looked for first.
    if (answer.status != 200 || !answer.body.contains("result")) return {};
    return answer.body["result"].value("status", "");
}

// Runs `work(i)` on `count` threads at once, each with its own connection.
template <class Work>
void Together(int count, Work work) {
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while earlier threads run. The
    // work is captured by reference, which holds because the threads are joined before this
    // function returns.
    for (int i = 0; i < count; ++i) threads.emplace_back([&, i] { work(i); });
    for (auto& thread : threads) thread.join();
}

TEST(NicknameRuleTest, CountsUtf16UnitsAndRefusesWhatIsNotPlainText) {
    const std::string pair = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    struct Case {
        std::string nickname;
        bool valid;
    };
    // The limit is 12 UTF-16 units, not characters or bytes. Ten letters and the pair make 10 + 2
    // = 12 and pass; eleven letters and the pair make 13 and fail.
    const std::vector<Case> cases = {
        {"a", true},
        {"abcdefghijkl", true},
        {"abcdefghijklm", false},
        {"abcdefghij" + pair, true},
        {"abcdefghijk" + pair, false},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", true},  // Cyrillic, two bytes a character
        {"", false},
        {"ab\ncd", false},
        {"ab\x7F", false},
        {"ab\xC2\x85", false},          // a C1 control
        {"ab\xC0\xAF", false},          // overlong
        {"ab\xED\xA0\x80", false},      // a surrogate
        {"ab\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"ab\xE2\x82", false},          // cut short
        {"ab\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backend::NicknameRule::IsValid(c.nickname), c.valid) << c.nickname;
    // The key keeps upper and lower case apart, so both spellings can be owned by different
    // players.
    EXPECT_NE(backend::NicknameRule::IndexKey("Mine"), backend::NicknameRule::IndexKey("mine"));
    // A nickname may hold characters that have a meaning in tree paths, yet its index key must
    // still be one valid key.
    EXPECT_TRUE(TreePath::IsValidKey(backend::NicknameRule::IndexKey("a/b.c#$[]" + pair)));
}

TEST_F(AccountOperationsTest, TwentyPlayersRaceForOneNicknameAndExactlyOneGetsIt) {
    std::vector<nlohmann::json> accounts;
    // Accounts are signed up one after another beforehand, so the threads below compete for the
    // nickname alone.
    for (int i = 0; i < 20; ++i) accounts.push_back(NewAccount(i));
    // Each thread writes just its own element and the vector never grows, so no lock is needed.
    std::vector<std::string> status(20);
    Together(20, [&](int i) {
        TestHttp client(process->Port());
        status[i] = StatusOf(Call(client, "profile.create", {{"nickname", "Raven"}}, accounts[i]));
    });
    EXPECT_EQ(std::count(status.begin(), status.end(), "created"), 1);
    EXPECT_EQ(std::count(status.begin(), status.end(), "taken"), 19);
    // The losers pick again among a few names, all at once.
    Together(20, [&](int i) {
        // The winner already has a profile, and a second creation would be refused, so it sits
        // this round out.
        if (status[i] == "created") return;
        TestHttp client(process->Port());
        // Seeding with the thread's index repeats the same choices on each run; what varies is the
        // order in which the requests arrive.
        std::mt19937 random(static_cast<unsigned>(i));
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string name = "Name" + std::to_string(random() % 6);
            if (StatusOf(Call(client, "profile.create", {{"nickname", name}}, accounts[i])) ==
                "created")
                return;
        }
    });
    // Index and profiles stay one to one.
    auto users = Read("users"), index = Read("nicknames");
    ASSERT_TRUE(index.is_object());
    EXPECT_EQ(index.size(), users.size());
    // Raven plus Name0 to Name5 make seven. The other 13 of the 20 accounts end without a nickname
    // and must not have left a partial profile behind, or the two sizes above would differ.
    EXPECT_EQ(index.size(), 7u);
    std::set<std::string> nicknames;
    for (const auto& [key, uid] : index.items()) {
        // An index entry that points to an account without a profile gives null here, and the
        // conversion to a string then throws and fails the test.
        const auto nickname = users[uid.get<std::string>()]["nickname"].get<std::string>();
        EXPECT_EQ(key, backend::NicknameRule::IndexKey(nickname));
        nicknames.insert(nickname);
    }
    EXPECT_EQ(nicknames.size(), 7u);
}

TEST_F(AccountOperationsTest, ANewProfileHoldsTheStartingValuesAndIsMadeOnce) {
    auto player = NewAccount(0);
    const std::string uid = player["uid"];
    EXPECT_EQ(Call("profile.nicknameAvailable", {{"nickname", "Mine"}}, player).body["result"],
              nlohmann::json({{"available", true}}));
    EXPECT_EQ(Call("profile.create", {{"nickname", "Mine"}}, player).body["result"]["status"],
              "created");
    // The whole profile is compared, so a field added to or dropped from creation fails here. The
    // innermost braces make a list with one friend.
    EXPECT_EQ(Read("users/" + uid), nlohmann::json({{"nickname", "Mine"},
                                                    {"role", "Player"},
                                                    {"totalGameTime", 0},
                                                    {"baseBalance", 1000},
                                                    {"donateBalance", 0},
                                                    {"deaths", 0},
                                                    {"kills", 0},
                                                    {"friends", {{"uids", {kFriend}}}}}));
    // An account that has a profile cannot create another, even under a free nickname, and the
    // first nickname stays.
    EXPECT_EQ(Call("profile.create", {{"nickname", "Other"}}, player).status, 409);
    EXPECT_EQ(Read("users/" + uid + "/nickname"), "Mine");

    auto second = NewAccount(1);
    struct Case {
        std::string nickname;
        bool available;
    };
    // Names are compared exactly: another case or a trailing space makes a different, free name. A
    // name that is too long or empty is answered as unavailable here, while creating a profile
    // with a 13-letter one is an error with status 400.
    for (const auto& [nickname, available] :
         {Case{"Mine", false}, Case{"mine", true}, Case{"MINE", true}, Case{"Mine ", true},
          Case{"abcdefghijkl", true}, Case{"abcdefghijklm", false}, Case{"", false}})
        EXPECT_EQ(Call("profile.nicknameAvailable", {{"nickname", nickname}}, second)
                      .body["result"]["available"],
                  available)
            << nickname;
    // Only the flag: nothing tells whose nickname it is.
    EXPECT_EQ(Call("profile.nicknameAvailable", {{"nickname", "Mine"}}, second).body["result"],
              nlohmann::json({{"available", false}}));
    EXPECT_EQ(Call("profile.create", {{"nickname", "abcdefghijklm"}}, second).status, 400);
    EXPECT_EQ(Call("profile.create", {{"nickname", 5}}, second).status, 400);
    // Being told that a differently cased name is free must hold at creation too, so it succeeds
    // beside the first account's.
    EXPECT_EQ(Call("profile.create", {{"nickname", "mine"}}, second).body["result"]["status"],
              "created");
    EXPECT_EQ(http->Json("POST", "/v1/call/profile.create", {{"nickname", "Anon"}}).status, 401);
}

TEST(ProfileOperationsTest, NoDefaultFriendMeansNoFriendsList) {
    TempFolder folder;
    backend::SqliteStorage storage(folder.Path() / "tree.sqlite3");
    backend::TreeService tree(storage, backend::Rules::DenyAll());
    backend::OperationRegistry operations;
    // The empty text means that no default friend is configured.
    backend::ProfileOperations::Register(operations, "");
    // The operation is called directly with an account's identity and writes through the
    // transaction, so the deny-all rules do not stand in its way.
    tree.RunTransaction([&](backend::TreeTransaction& transaction) {
        return (*operations.Find("profile.create"))(backend::RequestAuth::Account("u1"),
                                                    {{"nickname", "Solo"}}, transaction);
    });
    EXPECT_FALSE(
        tree.Get(backend::RequestAuth::Service(), TreePath::Parse("users/u1/friends")).exists);
    // Shows that the profile was really made, so the missing friends list above is not just the
    // result of a failed creation.
    EXPECT_TRUE(tree.Get(backend::RequestAuth::Service(), TreePath::Parse("users/u1/role")).exists);
}

TEST_F(AccountOperationsTest, DevicesAreAppendedOnceEachEvenWhenPhonesSignInTogether) {
    auto player = NewAccount(0);
    const std::string uid = player["uid"];
    EXPECT_EQ(Call("profile.addDevice", {{"deviceId", "phone-a"}}, player).status, 409);  // no
    ASSERT_EQ(Call("profile.create", {{"nickname", "Mine"}}, player).status, 200);
    // The first addition reports true and a repeat reports false without being an error, so a
    // phone can send its id at each sign-in.
    EXPECT_EQ(Call("profile.addDevice", {{"deviceId", "phone-a"}}, player).body["result"]["added"],
              true);
    EXPECT_EQ(Call("profile.addDevice", {{"deviceId", "phone-a"}}, player).body["result"]["added"],
              false);
    // Ten threads append to one account's list at the same moment. Their answers are not looked
    // at; the stored list below decides.
    Together(10, [&](int i) {
        TestHttp client(process->Port());
        Call(client, "profile.addDevice", {{"deviceId", "phone-" + std::to_string(i)}}, player);
    });
    auto list = Read("users/" + uid + "/deviceIDs");
    ASSERT_TRUE(list.is_array());
    // One device from before and phone-0 to phone-9 make 11. An append that overwrote another
    // would leave fewer, and the set further down catches a duplicate that hides such a loss.
    EXPECT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0], "phone-a");
    EXPECT_EQ(std::set<nlohmann::json>(list.begin(), list.end()).size(), 11u);
    // An id may not be empty or hold a slash or a dot, and 129 characters are one too many; the
    // call after the loop shows that 128 still pass.
    for (const std::string& bad :
         {std::string(), std::string("a/b"), std::string("a.b"), std::string(129, 'x')})
        EXPECT_EQ(Call("profile.addDevice", {{"deviceId", bad}}, player).status, 400) << bad;
    EXPECT_EQ(Call("profile.addDevice", {{"deviceId", std::string(128, 'x')}}, player).status, 200);
}

TEST_F(AccountOperationsTest, PlayTimeAddsFiveToTheCallersOwnCountInOneStep) {
    auto player = NewAccount(0);
    const std::string path = "users/" + player["uid"].get<std::string>() + "/totalGameTime";
    // Without a profile nothing is made.
    EXPECT_EQ(Call("profile.addPlayTime", {}, player).body["result"]["status"], "missing");
    EXPECT_TRUE(Read(path).is_null());
    ASSERT_EQ(Call("profile.create", {{"nickname", "Timer"}}, player).status, 200);
    EXPECT_EQ(Call("profile.addPlayTime", {}, player).body["result"],
              nlohmann::json({{"status", "updated"}, {"totalGameTime", 5}}));
    // Two devices of one account both count.
    Together(2, [&](int) {
        TestHttp client(process->Port());
        Call(client, "profile.addPlayTime", {}, player);
    });
    // 5 from the first call and 5 from each device make 15; had both devices added to the same old
    // value, it would be 10.
    EXPECT_EQ(Read(path), 15);
    EXPECT_EQ(http->Json("POST", "/v1/call/profile.addPlayTime", {}).status, 401);
}

TEST(ProfileOperationsTest, PlayTimeTakesOnlyAnIntegerTextAndLeavesAnythingElse) {
    TempFolder folder;
    backend::SqliteStorage storage(folder.Path() / "tree.sqlite3");
    backend::TreeService tree(storage, backend::Rules::DenyAll());
    backend::OperationRegistry operations;
    backend::ProfileOperations::Register(operations, "");
    const auto path = TreePath::Parse("users/u1/totalGameTime");
    struct Case {
        Json stored;
        std::string answer;  // the status, or "refused"
        Json after;
    };
    // Whole numbers are accepted as a number or as text and are stored back as a number: "95"
    // becomes 100. The largest count is 2147483647, so 2147483642 + 5 just fits, while 2147483643
    // + 5 is refused and the old text stays.
    const Case cases[] = {
        {95, "updated", 100},
        {"95", "updated", 100},
        {nullptr, "missing", nullptr},
        {"abc", "refused", "abc"},
        {9.5, "refused", 9.5},
        {true, "refused", true},
        {"2147483643", "refused", "2147483643"},
        {2147483642, "updated", 2147483647},
    };
    for (const Case& c : cases) {
        // Planting the value in a transaction of its own means it is already stored when the
        // operation runs, and a refusal there cannot undo it.
        tree.RunTransaction([&](backend::TreeTransaction& transaction) {
            transaction.Set(path, c.stored);
            return Json();
        });
        std::string answer;
        // A refusal leaves the transaction as an exception, not as a status, so it is turned into
        // a word the table can compare.
        try {
            answer = tree.RunTransaction([&](backend::TreeTransaction& transaction) {
                             return (*operations.Find("profile.addPlayTime"))(
                                 backend::RequestAuth::Account("u1"), Json::object(), transaction);
                         })
                         .value("status", "");
        } catch (const backend::ApiError&) {
            answer = "refused";
        }
        EXPECT_EQ(answer, c.answer) << c.stored;
        const auto stored = tree.Get(backend::RequestAuth::Service(), path);
        // An absent path is compared as null, which lets the table describe "nothing stored"
        // before and after.
        EXPECT_EQ(stored.exists ? stored.value : Json(), c.after) << c.stored;
    }
}

TEST_F(AccountOperationsTest, DonationsGrantTheTableOnceForEachGenuineReceipt) {
    auto player = NewAccount(0);
    const std::string uid = player["uid"];
    ASSERT_EQ(Call("profile.create", {{"nickname", "Buyer"}}, player).status, 200);
    // Product and receipt are separate arguments so that a test can pair a receipt with a product
    // it was not signed for.
    auto grant = [&](const std::string& product, const std::string& receipt) {
        return Call("grant.donation", {{"productId", product}, {"receipt", receipt}}, player);
    };
    auto balance = [&] { return Read("users/" + uid + "/donateBalance").get<int>(); };
    struct Product {
        std::string id;
        int coins;
    };
    int expected = 0;
    // The balance adds up over the four purchases: 80, 520, 1480 and 3680.
    for (const auto& [id, coins] : {Product{"com.quellmark.farhollow.donate1d", 80},
                                    Product{"com.quellmark.farhollow.donate5d", 440},
                                    Product{"com.quellmark.farhollow.donate10d", 960},
                                    Product{"com.quellmark.farhollow.donate20d", 2200}}) {
        // The transaction id is built from the product id, so the refusal table below can rebuild
        // the same receipt and present it a second time.
        auto answer = grant(id, store.Receipt(id, "t-" + id));
        expected += coins;
        EXPECT_EQ(answer.body["result"],
                  nlohmann::json({{"granted", coins}, {"donateBalance", expected}}))
            << id;
    }
    const std::string tenDollars = "com.quellmark.farhollow.donate10d";
    StoreKeys forger;
    struct Refusal {
        const char* what;
        std::string product, receipt;
    };
    const std::vector<Refusal> refusals = {
        {"the same receipt again", tenDollars, store.Receipt(tenDollars, "t-" + tenDollars)},
        {"an unknown product", "com.quellmark.farhollow.donate99d",
         store.Receipt("com.quellmark.farhollow.donate99d", "t-99")},
        {"another key's receipt", tenDollars, forger.Receipt(tenDollars, "t-forged")},
        {"a receipt for a cheaper product", tenDollars,
         store.Receipt("com.quellmark.farhollow.donate1d", "t-cheap")},
        {"no receipt at all", tenDollars, "not-a-receipt"},
        {"an empty transaction", tenDollars, store.Receipt(tenDollars, "")},
    };
    for (const auto& refusal : refusals) {
        auto answer = grant(refusal.product, refusal.receipt);
        // The six refusals share one status and one code, so the caller is not told which check
        // failed.
        EXPECT_EQ(answer.status, 409) << refusal.what;
        EXPECT_EQ(answer.Code(), 17) << refusal.what;
    }
    // Still 3680: none of the refused receipts added coins.
    EXPECT_EQ(balance(), expected);
    // A missing receipt field is a malformed request with status 400, unlike a receipt that is
    // present but refused.
    EXPECT_EQ(Call("grant.donation", {{"productId", tenDollars}}, player).status, 400);
    // A cheaper product's receipt was refused, not spent: it still grants its own product.
    EXPECT_EQ(grant("com.quellmark.farhollow.donate1d",
                    store.Receipt("com.quellmark.farhollow.donate1d", "t-cheap"))
                  .status,
              200);
    expected += 80;

    // Many purchases at once all count, each once, though every one is sent twice.
    std::vector<int> granted(16);
    Together(16, [&](int i) {
        TestHttp client(process->Port());
        const std::string products[] = {"com.quellmark.farhollow.donate1d",
                                        "com.quellmark.farhollow.donate5d", tenDollars};
        // Threads 2k and 2k + 1 share the number i / 2, and so the same product and transaction.
        // Threads 4 and 5, for example, both send race-2 for the third product.
        const std::string& product = products[i / 2 % 3];
        const auto receipt = store.Receipt(product, "race-" + std::to_string(i / 2));
        auto answer =
            Call(client, "grant.donation", {{"productId", product}, {"receipt", receipt}}, player);
        // A refused twin counts as zero, so the sum below holds what the backend said it granted.
        granted[i] = answer.status == 200 ? answer.body["result"].value("granted", 0) : 0;
    });
    int sum = 0;
    for (int coins : granted) sum += coins;
    EXPECT_EQ(balance(), expected + sum);
    // Four first purchases, the cheaper one used later and eight raced transactions leave 13
    // records; refused receipts leave none of their own.
    EXPECT_EQ(Read("receipts").size(), 4u + 1u + 8u);
}

TEST(DonationOperationsTest, ABalanceThatWouldOverflowIsRefusedAndTheReceiptKept) {
    TempFolder folder;
    backend::SqliteStorage storage(folder.Path() / "tree.sqlite3");
    backend::TreeService tree(storage, backend::Rules::DenyAll());
    StoreKeys store;
    backend::OperationRegistry operations;
    backend::DonationOperations::Register(operations, store.publicKey);
    const std::string product = "com.quellmark.farhollow.donate20d";
    // Plants the balance as text, then grants in a second transaction. The transaction id is the
    // same on each call, so a later call succeeds only if an earlier one did not spend the
    // receipt.
    auto grant = [&](const std::string& balance) {
        tree.RunTransaction([&](backend::TreeTransaction& transaction) {
            transaction.Set(TreePath::Parse("users/u1/donateBalance"), balance);
            return Json();
        });
        return tree.RunTransaction([&](backend::TreeTransaction& transaction) {
            return (*operations.Find("grant.donation"))(
                backend::RequestAuth::Account("u1"),
                {{"productId", product}, {"receipt", store.Receipt(product, "t1")}}, transaction);
        });
    };
    EXPECT_THROW(grant("2147481448"), backend::ApiError);  // 2^31 - 1 - 2200 + 1
    // The refused grant must not leave its receipt marked as used, or the player could not claim
    // the purchase later.
    EXPECT_FALSE(tree.Get(backend::RequestAuth::Service(), TreePath::Parse("receipts")).exists);
    // Numeric text counts as its number; the top of the range is still reachable.
    EXPECT_EQ(grant("2147481447")["donateBalance"], 2147483647);
}

}  // namespace
