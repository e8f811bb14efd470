/*
 * Starts the real service with small listener and sign-in limits, then plays a table of abusive
 * requests against it from several loopback addresses. After each attack, while its listeners are
 * still held open, the honest owner signs in from another address and must find its profile, the
 * open record and the server record as SetUp left them. The attacks share one service, so Release
 * gives the listener places back before the next row runs. Listen and Chunked write raw HTTP,
 * which lets a test keep a stream open or stop sending midway.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/RawConnection.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/backend/TestRules.hpp"

namespace {

// Limits are counted by source address, so each side needs its own loopback address to keep the
// totals apart.
constexpr const char* kAttacker = "127.0.0.2";
constexpr const char* kHonest = "127.0.0.3";
constexpr int kPerAccount = 8, kPerAddress = 16, kTotal = 24;  // 32 threads: a quarter is kept
constexpr int kFailures = 5;

using Held = std::vector<std::unique_ptr<RawConnection>>;

// The real service under a hostile peer: an honest owner with a profile, an open record and the
// game's server record, and an attacker on another loopback address.
class HostilePeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Admin(data, "set-server LocalTest --ip 127.0.0.1 --port 7777 --max 50"), 0);
        auto rules = TestRules();
        // The game's own rules for "servers" are put into the test rules, so the online count is
        // guarded as in the shipped game, while "noise" is open to everybody for the listener
        // attacks.
        rules["rules"]["servers"] = GameRules()["rules"]["servers"];
        rules["rules"]["noise"] = {{".read", true}, {".write", true}};
        auto options = BackendProcess::TestOptions();
        // These constants set the service's limits and also the counts expected below, so the two
        // stay in step. kTotal is not passed here and has to match the service's thread count.
        options.insert(options.end(),
                       {"--listeners-per-account", std::to_string(kPerAccount),
                        "--listeners-per-address", std::to_string(kPerAddress),
                        "--sign-in-failures-per-account", std::to_string(kFailures)});
        backend = std::make_unique<BackendProcess>(data, rules, options);
        honest = std::make_unique<TestHttp>(backend->Port(), kHonest);
        attacker = std::make_unique<TestHttp>(backend->Port(), kAttacker);
        owner = honest->SignUp("owner@example.com", kPassword);
        ownerPath = "/v1/db/users/" + owner["uid"].get<std::string>();
        ASSERT_EQ(honest->Json("PUT", ownerPath, kProfile, TestHttp::Bearer(owner)).status, 200);
        ASSERT_EQ(honest->Json("PUT", "/v1/db/open", kOpen).status, 200);
        player = attacker->SignUp("mallory@example.com");
    }

    // What an honest observer sees: the owner signs in from its own address, reads its profile,
    // the open record and the server list, and opens a listener.
    void ExpectHonestStateUnchanged(bool listens) {
        auto grant = honest->Json("POST", "/v1/auth/signin",
                                  {{"email", "owner@example.com"}, {"password", kPassword}});
        // A fatal failure leaves just this function, so the caller still reaches Release.
        ASSERT_EQ(grant.status, 200) << grant.body.dump();
        const std::string bearer = TestHttp::Bearer(grant.body);
        EXPECT_EQ(honest->Send("GET", ownerPath, {}, bearer).body["value"], kProfile);
        EXPECT_EQ(honest->Send("GET", "/v1/db/open").body["value"], kOpen);
        auto servers = honest->Send("GET", "/v1/db/servers", {}, bearer);
        EXPECT_EQ(servers.body["value"]["LocalTest"]["serverOnline"], "0");
        EXPECT_EQ(servers.body["value"]["LocalTest"]["maxOnline"], "50");
        if (listens) {
            auto listener = Listen(kHonest, "/noise", bearer);
            EXPECT_EQ(listener->Status(), 200);
            // The 200 shows that the listener was admitted; the event shows that data flows to it
            // too.
            EXPECT_TRUE(listener->WaitFor("event: value"));
        }
    }

    std::unique_ptr<RawConnection> Listen(const char* from, const std::string& path,
                                          const std::string& bearer) {
        // No answer is awaited here: the caller reads the status, and the listener is held open
        // through the returned object.
        auto connection = std::make_unique<RawConnection>(backend->Port(), from);
        connection->Send("GET /v1/listen" + path + "?events=value HTTP/1.1\r\nHost: x\r\n" +
                         "Authorization: " + bearer + "\r\n\r\n");
        return connection;
    }

    // A request whose body comes in chunks, far past the limit unless the service stops it;
    // answers the status.
    int Chunked(const std::string& method, const std::string& target, std::size_t megabytes) {
        RawConnection connection(backend->Port(), kAttacker);
        connection.Send(method + " " + target +
                        " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                        "Transfer-Encoding: chunked\r\n\r\n");
        // The size line is hexadecimal: 10000 is 65536 bytes, so 16 chunks make a megabyte and a
        // call with 50 sends at most 800 chunks.
        const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
        // Before each chunk a wait of zero checks whether an answer has begun. Sending stops then,
        // or when the connection takes no more data, and the status is read afterwards.
        for (std::size_t sent = 0; sent < megabytes * 16; ++sent)
            if (connection.WaitFor("\r\n", std::chrono::milliseconds(0)) || !connection.Send(chunk))
                break;
        return connection.Status();
    }

    // Listeners of `accounts` fresh accounts, `each` apiece, from `from`; answers how many opened.
    int OpenListeners(const char* from, int accounts, int each, Held& held) {
        TestHttp http(backend->Port(), from);
        int opened = 0;
        for (int a = 0; a < accounts; ++a) {
            // `signUps` is not reset between attacks, so the e-mail names stay unique on the
            // shared service.
            auto grant = http.SignUp("l" + std::to_string(++signUps) + "@example.com");
            for (int i = 0; i < each; ++i) {
                // Refused connections are kept as well, so the returned count, not the size of
                // `held`, tells how many opened.
                held.push_back(Listen(from, "/noise", TestHttp::Bearer(grant)));
                int status = held.back()->Status();
                EXPECT_TRUE(status == 200 || status == 429) << status;
                opened += status == 200;
            }
        }
        return opened;
    }

    // Closes the attack's listeners; the service lets each go at its next event (all of them,
    // the observer's too, listen to "noise").
    void Release(Held& held) {
        held.clear();
        // Five writes 100 ms apart give the service about half a second of events in which to
        // notice the closed listeners and free the places that the next attack counts on.
        for (int i = 0; i < 5; ++i) {
            honest->Send("PUT", "/v1/db/noise", std::to_string(i));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    static constexpr const char* kPassword = "owner-password";
    const nlohmann::json kProfile = {{"coins", 7}, {"nickname", "Owner"}};
    const nlohmann::json kOpen = {{"honest", "kept"}};
    TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::unique_ptr<BackendProcess> backend;
    std::unique_ptr<TestHttp> honest, attacker;
    nlohmann::json owner, player;
    std::string ownerPath;
    int signUps = 0;
};

TEST_F(HostilePeerTest, AttacksChangeNothingAnHonestPlayerSeesAndTheServiceStaysResponsive) {
    struct Attack {
        const char* name;
        std::function<void(Held&)> run;
        bool honestListens = true;  // false when the attack fills every listener place
    };
    const std::vector<Attack> attacks = {
        {"a body with a length past the limit",
         [&](Held&) {
             EXPECT_EQ(attacker->Send("PUT", "/v1/db/open/big", std::string(1100000, '1')).status,
                       413);
         }},
        {"a chunked write past the limit",
         [&](Held&) { EXPECT_EQ(Chunked("PUT", "/v1/db/open/big", 50), 413); }},
        {"an anonymous chunked sign-in past the limit",
         [&](Held&) { EXPECT_EQ(Chunked("POST", "/v1/auth/signin", 300), 413); }},
        {"a chunked body to an unknown route",
         [&](Held&) { EXPECT_EQ(Chunked("POST", "/v1/nowhere", 50), 404); }},
        {"a chunked body with a method no route takes",
         [&](Held&) { EXPECT_EQ(Chunked("DELETE", "/v1/db/open", 50), 405); }},
        {"a body without a length, sent until the connection closes",
         [&](Held&) {
             RawConnection connection(backend->Port(), kAttacker);
             connection.Send(
                 "POST /v1/auth/signup HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
             // The request names neither a length nor chunks, so its body ends when the sending
             // side closes. Up to 32 blocks of 65536 bytes, 2 MiB in all, are sent unless an
             // answer comes first.
             for (int i = 0; i < 32 && !connection.WaitFor("\r\n", std::chrono::milliseconds(0));
                  ++i)
                 if (!connection.Send(std::string(0x10000, ' '))) break;
             connection.CloseSending();
             EXPECT_EQ(connection.Status(), 413);
         }},
        {"a multipart body",
         [&](Held&) {
             // The announced length matches the 40 dashes, so the size is not what gets this
             // request refused.
             RawConnection connection(backend->Port(), kAttacker);
             connection.Send(
                 "PUT /v1/db/open/x HTTP/1.1\r\nHost: x\r\nContent-Length: 40\r\n"
                 "Content-Type: multipart/form-data; boundary=b\r\n\r\n" +
                 std::string(40, '-'));
             EXPECT_EQ(connection.Status(), 400);
         }},
        {"keys that are not UTF-8",
         [&](Held&) {
             // The byte FF never occurs in UTF-8, C0 80 is an overlong form of zero and ED A0 80
             // encodes a surrogate. Each must be refused for writing and for reading.
             for (const char* key : {"%FF", "a%C0%80", "%ED%A0%80"}) {
                 EXPECT_EQ(attacker->Send("PUT", std::string("/v1/db/open/") + key, "1").status,
                           400)
                     << key;
                 EXPECT_EQ(attacker->Send("GET", std::string("/v1/db/open/") + key).status, 400);
             }
         }},
        {"a player writes a server's online count",
         [&](Held&) {
             // The direct PUT and the PATCH of the parent record are both tried, with a full count
             // and with a delete.
             const std::string bearer = TestHttp::Bearer(player);
             for (const char* value : {"\"50\"", "null"}) {
                 EXPECT_EQ(
                     attacker->Send("PUT", "/v1/db/servers/LocalTest/serverOnline", value, bearer)
                         .status,
                     403);
                 EXPECT_EQ(attacker
                               ->Send("PATCH", "/v1/db/servers/LocalTest",
                                      std::string("{\"serverOnline\": ") + value + "}", bearer)
                               .status,
                           403);
             }
         }},
        {"one account opens listeners without end",
         [&](Held& held) { EXPECT_EQ(OpenListeners(kAttacker, 1, 40, held), kPerAccount); }},
        {"many accounts open listeners from one address",
         [&](Held& held) { EXPECT_EQ(OpenListeners(kAttacker, 4, 10, held), kPerAddress); }},
        {"listeners from many addresses take every listener place",
         [&](Held& held) {
             // Three addresses with two accounts each ask for 48 listeners. The first address gets
             // its 16, the second the remaining 8 and the third none, which makes 24.
             int opened = 0;
             for (const char* from : {kAttacker, "127.0.0.4", "127.0.0.5"})
                 opened += OpenListeners(from, 2, kPerAccount, held);
             EXPECT_EQ(opened, kTotal);
         },
         false},
        {"parallel wrong passwords for the owner's account",
         [&](Held&) {
             // A status other than 401 or 429 adds nothing to either counter, so an unexpected
             // answer makes the totals below fall short of 25.
             std::atomic<int> wrong{0}, refused{0};
             std::vector<std::thread> guesses;
             for (int i = 0; i < 25; ++i)
                 guesses.emplace_back([&] {
                     // Each thread has its own client, so the guesses can reach the service at the
                     // same time.
                     TestHttp http(backend->Port(), kAttacker);
                     int status = http.Json("POST", "/v1/auth/signin",
                                            {{"email", "owner@example.com"}, {"password", "guess"}})
                                      .status;
                     (status == 401 ? wrong : refused) += status == 401 || status == 429;
                 });
             for (auto& guess : guesses) guess.join();
             // Every guess took its place before the hash: exactly the limit were checked.
             EXPECT_EQ(wrong, kFailures);
             EXPECT_EQ(refused, 25 - kFailures);
         }},
    };
    // The check after the wrong-password row also shows that guesses from another address do not
    // lock the owner out at its own, although the account's failure limit has been used up.
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.name);
        Held held;
        attack.run(held);
        // While the attack's connections are still open.
        ExpectHonestStateUnchanged(attack.honestListens);
        Release(held);
    }
}

}  // namespace
