/*
 * Runs a backend process and checks the event streams it sends to listeners: first state, later
 * changes, refusals and the end of a session. A reader thread receives the stream, parses it and
 * stores events as text lines, while the test thread writes over HTTP and waits for a number of
 * lines. The two share the list and the end flag under one mutex. Tests wait for the first events
 * before they write, since an earlier write could already be part of the first state.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <thread>

#include "backend/client/SseParser.hpp"
#include "backend/service/SessionIssuer.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "backend/shared/SignedToken.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/backend/TestRules.hpp"

namespace {

// Reads one listener stream on a thread and keeps its events as "event data" lines.
class StreamReader {
public:
    // The thread starts in the body, when the members it uses have been constructed. It copies
    // both strings, because the caller's may be temporaries that are gone before the request is
    // sent.
    StreamReader(int port, const std::string& target, const std::string& authorization = {})
        : client("127.0.0.1", port) {
        thread = std::thread([this, target, authorization] {
            httplib::Headers headers;
            // Empty means no header at all, which makes the request anonymous.
            if (!authorization.empty()) headers.emplace("Authorization", authorization);
            // The parser outlives the single callbacks because an event can be split over several
            // received pieces.
            backend::SseParser parser;
            client.Get(target, headers, [&](const char* data, std::size_t length) {
                parser.Feed(
                    {data, length}, [&](const std::string& event, const std::string& payload) {
                        std::lock_guard lock(mutex);
                        // Parsing and dumping again gives one fixed form, with keys sorted and no
                        // spaces, so expected lines do not depend on how the service laid out its
                        // JSON.
                        events.push_back(event + " " + nlohmann::json::parse(payload).dump());
                        arrived.notify_all();
                    });
                // True tells the client to go on receiving.
                return true;
            });
            // Reached however the request ended, a failed connect included, so that waiting tests
            // wake up and need not sit out their timeout.
            std::lock_guard lock(mutex);
            ended = true;
            arrived.notify_all();
        });
    }
    ~StreamReader() {
        // Must come before the join: it breaks off the blocking Get, which would otherwise last as
        // long as the service keeps the stream open.
        client.stop();
        thread.join();
    }

    // Waits for `count` events in all (or the stream's end) and answers them.
    std::vector<std::string> WaitFor(std::size_t count) {
        // After 20 seconds without enough events the wait gives up and returns what there is, so a
        // missing event shows as a differing list and not as a hang. The list can also hold more
        // than `count`.
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, std::chrono::seconds(20),
                         [&] { return events.size() >= count || ended; });
        return events;
    }
    bool Ended() {
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, std::chrono::seconds(20), [&] { return ended; });
        return ended;
    }

private:
    httplib::Client client;
    // Guards `events` and `ended`, which the reader thread writes and the test thread reads.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> events;
    bool ended = false;
    std::thread thread;
};

class ListenerTest : public ::testing::Test {
protected:
    // The order of these members matters: the process keeps its data inside the folder and the
    // client needs the process's port. Destruction runs the other way, so the folder goes last.
    TempFolder folder;
    BackendProcess backend{folder.Path() / "data", TestRules()};
    TestHttp http{backend.Port()};

    // A failed ASSERT leaves only this helper; the calling test records the failure and carries
    // on.
    void Put(const std::string& path, const std::string& value) {
        ASSERT_EQ(http.Send("PUT", "/v1/db/" + path, value).status, 200);
    }
};

TEST_F(ListenerTest, AValueListenerGetsTheValueAtOnceAndEveryChange) {
    StreamReader reader(backend.Port(), "/v1/listen/open/v?events=value");
    // Takes in the state before any write. If the first Put came earlier, the first line could
    // already hold the value 1.
    reader.WaitFor(1);
    Put("open/v", "1");
    reader.WaitFor(2);
    Put("open/v", "1");    // no change
    Put("open/w", "9");    // a sibling
    Put("open/v/a", "2");  // a child: the value becomes an object
    // The third event must be the one for `open/v/a`. Had the repeated value or the sibling sent
    // something, it would stand in this place and the final comparison would fail.
    reader.WaitFor(3);
    // One PATCH touches `v/b` and `w`, yet the listener on `v` gets a single event, which keeps
    // the earlier child: `{"a":2,"b":3}`.
    ASSERT_EQ(http.Send("PATCH", "/v1/db/open", R"({"v/b": 3, "w": 10})").status, 200);
    reader.WaitFor(4);
    Put("open", "null");  // an ancestor deleted
    EXPECT_EQ(reader.WaitFor(5),
              (std::vector<std::string>{
                  R"(value {"children":[],"exists":false,"value":null})",
                  R"(value {"children":[],"exists":true,"value":1})",
                  R"(value {"children":["a"],"exists":true,"value":{"a":2}})",
                  R"(value {"children":["a","b"],"exists":true,"value":{"a":2,"b":3}})",
                  R"(value {"children":[],"exists":false,"value":null})",
              }));
}

TEST_F(ListenerTest, AChildrenListenerGetsExistingThenAddedAndRemovedChildren) {
    Put("open/list", R"({"b": 2, "a": 1})");
    StreamReader reader(backend.Port(), "/v1/listen/open/list?events=children");
    // Two existing children plus `ready`, which separates what was there from what comes later.
    // The children arrive in key order, a before b, although b was written first.
    reader.WaitFor(3);
    Put("open/list/c", "3");
    reader.WaitFor(4);
    Put("open/list/a", "11");  // a changed child is neither added nor removed
    Put("open/list/b", "null");
    // The changed `a` sends nothing, so the fifth event is the removal of `b`.
    reader.WaitFor(5);
    // One request that removes `c` and adds `d` gives two events, and the addition is expected
    // first.
    ASSERT_EQ(http.Send("PATCH", "/v1/db/open/list", R"({"c": null, "d": {"x": 1}})").status, 200);
    EXPECT_EQ(reader.WaitFor(7), (std::vector<std::string>{
                                     R"(child_added {"key":"a","value":1})",
                                     R"(child_added {"key":"b","value":2})",
                                     R"(ready {})",
                                     R"(child_added {"key":"c","value":3})",
                                     R"(child_removed {"key":"b"})",
                                     R"(child_added {"key":"d","value":{"x":1}})",
                                     R"(child_removed {"key":"c"})",
                                 }));
}

TEST_F(ListenerTest, AListenerTheRulesRefuseGetsAPermissionError) {
    auto grant = http.SignUp("ann@example.com");
    // Signed in, but with a uid that differs from the one in the path. The refusal arrives as an
    // event on the stream, which then ends.
    StreamReader other(backend.Port(), "/v1/listen/users/someone-else?events=value",
                       TestHttp::Bearer(grant));
    EXPECT_EQ(
        other.WaitFor(1),
        (std::vector<std::string>{
            R"(permission_denied {"code":3,"message":"permission denied: listen to '/users/someone-else'"})"}));
    EXPECT_TRUE(other.Ended());
    StreamReader anonymous(backend.Port(), "/v1/listen/secret?events=children");
    EXPECT_EQ(anonymous.WaitFor(1).size(), 1u);
    EXPECT_TRUE(anonymous.Ended());

    // The counterpart: with the account's own uid in the path the listener is let in.
    StreamReader own(backend.Port(),
                     "/v1/listen/users/" + grant["uid"].get<std::string>() + "?events=value",
                     TestHttp::Bearer(grant));
    // rfind with position 0 matches at the very start only, so this tests the event's name and
    // leaves its payload open.
    EXPECT_EQ(own.WaitFor(1).front().rfind("value ", 0), 0u);
}

TEST_F(ListenerTest, AListenerEndsWhenItsSessionTokenDoes) {
    auto grant = http.SignUp("ann@example.com");
    const std::string uid = grant["uid"];
    // The test signs a token itself with the key the running backend keeps in its data folder,
    // because that lets it choose the lifetime.
    auto key = backend::Ed25519KeyFile::ReadSecret(folder.Path() / "data" /
                                                   backend::SessionIssuer::kSecretKeyFile);
    ASSERT_TRUE(key);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Two seconds leave time to open the stream and get the first value, so that the token runs
    // out while the listener is open and not before.
    const std::string shortLived = backend::SignedToken::Sign({{"iss", "farhollow-backend"},
                                                               {"aud", "farhollow"},
                                                               {"sub", uid},
                                                               {"name", ""},
                                                               {"iat", now},
                                                               {"exp", now + 2}},
                                                              *key);
    StreamReader own(backend.Port(), "/v1/listen/users/" + uid + "?events=value",
                     "Bearer " + shortLived);
    // The value comes first, then the expiry about two seconds later, well within the 20 seconds
    // that WaitFor allows.
    auto events = own.WaitFor(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], R"(token_expired {"code":5,"message":"the session token has expired"})");
    EXPECT_TRUE(own.Ended());
}

}  // namespace
