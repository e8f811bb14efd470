/*
 * Exercises the C++ client library against a real backend. The client does its I/O on other
 * threads and by default hands results to the main loop, so nothing arrives until the world is
 * stepped; StepUntil and Wait do that while real time passes. The fixture keeps the world and the
 * protected storage while NewClient replaces the client, which imitates a restart of the game.
 * Later tests stop, restart or replace the service to check lost answers, reconnecting listeners
 * and expiring sessions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "backend/client/BackendClient.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/backend/TestRules.hpp"

using backend::BackendClient;
using backend::BackendResult;
using backend::DataSnapshot;
using backend::Delivery;
using backend::Done;
using backend::ListenerEvent;

namespace {

// Has no behaviour; it exists to own a call and be destroyed before the answer.
class Asker : public engine::Component {};

class ClientLibraryTest : public ::testing::Test {
protected:
    ClientLibraryTest() {
        world.GetLog().SetEcho(false);
        NewClient();
    }

    void NewClient() {
        // The old client goes before the new one is built, so the two never use the same stored
        // session at once.
        client.reset();
        backend::BackendClientOptions options;
        options.port = backend.Port();
        options.protectedStorage = storage;
        client = std::make_unique<BackendClient>(world, options);
    }

    // Steps the world until `done` holds (real I/O takes real time).
    template <class Predicate>
    bool StepUntil(Predicate done) {
        // The limit is in real time, not world time, so a stuck request fails the test after 20
        // seconds instead of hanging it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Turns a call with a completion into a blocking one: `start` gets the completion to pass on,
    // and the world is stepped until it has run. It also checks that the completion came on the
    // main thread. On a timeout the check fails and a default result is returned.
    template <class T>
    BackendResult<T> Wait(const std::function<void(BackendClient::Completion<T>)>& start) {
        std::optional<BackendResult<T>> result;
        start([&](const BackendResult<T>& r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            result = r;
        });
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
        return result.value_or(BackendResult<T>{});
    }

    void SignUp(const std::string& email) {
        auto user = Wait<backend::BackendUser>(
            [&](auto done) { client->CreateAccount(email, "secret1", {}, done); });
        ASSERT_TRUE(user.Ok()) << user.error->message;
    }

    TempFolder folder;
    // The order of these members matters: the client is built last of those that depend on each
    // other and is destroyed before the world it refers to, the storage and the service.
    BackendProcess backend{folder.Path() / "data", TestRules()};
    std::shared_ptr<engine::ProtectedStorage> storage =
        std::make_shared<engine::ProtectedStorage>(folder.Path() / "protected");
    engine::World world{engine::World::Role::Client};
    std::unique_ptr<BackendClient> client;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ClientLibraryTest, CallsCompleteOnTheMainLoop) {
    SignUp("ann@example.com");
    auto uid = client->CurrentUser()->uid;
    std::string home = "users/" + uid;
    auto set = Wait<Done>([&](auto done) {
        client->Set(home, {{"nickname", "Ann"}, {"coins", 5}, {"list", {"a", "b"}}}, {}, done);
    });
    EXPECT_TRUE(set.Ok());
    auto update = Wait<Done>([&](auto done) {
        // An update merges: `coins` is replaced, the path "deep/x" creates a nested object, and
        // `nickname` and `list` stay, as the read below confirms.
        client->Update(home, {{"coins", 6}, {"deep/x", true}}, {}, done);
    });
    EXPECT_TRUE(update.Ok());
    auto read = Wait<DataSnapshot>([&](auto done) { client->Get(home, {}, done); });
    ASSERT_TRUE(read.Ok());
    // The key of a snapshot is the last part of its path, here the uid.
    EXPECT_EQ(read.value.key, uid);
    EXPECT_TRUE(read.value.exists);
    EXPECT_EQ(read.value.value,
              nlohmann::json::parse(
                  R"({"nickname": "Ann", "coins": 6, "list": ["a", "b"], "deep": {"x": true}})"));
    EXPECT_EQ(read.value.children, (std::vector<std::string>{"coins", "deep", "list", "nickname"}));

    // Another user's record is refused by the rules, which the client reports as code 3 together
    // with the HTTP status.
    auto refused = Wait<DataSnapshot>([&](auto done) { client->Get("users/someone", {}, done); });
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.error->code, 3);
    EXPECT_EQ(refused.error->httpStatus, 403);

    auto open = Wait<Done>([&](auto done) {
        client->Set(
            "open/people",
            {{"p1", {{"nick", "Zed"}}}, {"p2", {{"nick", "Amy"}}}, {"p 3", {{"nick", "Zed"}}}}, {},
            done);
    });
    EXPECT_TRUE(open.Ok());
    auto query = Wait<std::vector<DataSnapshot>>(
        [&](auto done) { client->Query("open/people", "nick", nlohmann::json("Zed"), {}, done); });
    ASSERT_TRUE(query.Ok());
    ASSERT_EQ(query.value.size(), 2u);
    // Matches come in key order, and a space sorts before a digit, so "p 3" precedes "p1". The
    // space also checks that keys survive being sent and returned.
    EXPECT_EQ(query.value[0].key, "p 3");
    EXPECT_EQ(query.value[1].key, "p1");

    auto call = Wait<nlohmann::json>([&](auto done) {
        client->Call("test.add", {{"amount", 4}}, {}, done);
    });
    ASSERT_TRUE(call.Ok());
    EXPECT_EQ(call.value["counter"], 4);
}

TEST_F(ClientLibraryTest, ACompletionWhoseOwnerIsGoneIsDropped) {
    auto& object = world.CreateObject("asker");
    auto& asker = object.AddComponent<Asker>();
    int delivered = 0;
    client->Get("open", engine::Ref<engine::Component>(&asker), [&](const auto&) { ++delivered; });
    // The world has not been stepped since the call, so its completion can't have been delivered
    // yet, however fast the service answered.
    world.Destroy(&object);
    world.Step(1.0 / 60);  // the object is really gone at the end of this frame
    // Counting zero deliveries proves nothing unless an answer had time to arrive. This second
    // call, sent later and without an owner, shows that answers do come through, and the short run
    // after it leaves room for a late one.
    bool control = false;
    client->Get("open", {}, [&](const auto&) { control = true; });
    EXPECT_TRUE(StepUntil([&] { return control; }));
    world.Run(0.2);
    EXPECT_EQ(delivered, 0);
}

TEST_F(ClientLibraryTest, AWorkerCompletionRunsOffTheMainLoop) {
    // The completion runs on another thread. `ranOn` is a plain variable, but it is written before
    // this flag is set and read only after the flag was seen, which orders the two.
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    client->Set(
        "open/count", 3, {},
        [&](const BackendResult<Done>& result) {
            EXPECT_TRUE(result.Ok());
            ranOn = std::this_thread::get_id();
            done = true;
        },
        Delivery::Worker);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The world is deliberately not stepped here: a worker completion must arrive without the main
    // loop.
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done);
    EXPECT_NE(ranOn, mainThread);
}

TEST_F(ClientLibraryTest, TheSessionIsKeptInProtectedStorageAcrossRestarts) {
    SignUp("ann@example.com");
    auto uid = client->CurrentUser()->uid;
    struct stat info {};
    ASSERT_EQ(
        stat((folder.Path() / "protected" / backend::SessionKeeper::kStorageName).c_str(), &info),
        0);
    // The mask drops the file type bits; what remains must allow reading and writing by the owner
    // alone, since the file holds the session.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    NewClient();  // as after a restart of the game
    ASSERT_TRUE(client->CurrentUser());
    EXPECT_EQ(client->CurrentUser()->uid, uid);
    EXPECT_FALSE(client->SessionToken().empty());
    // Writing under the user's own path shows that the restored session is accepted by the service
    // and not merely remembered.
    auto own = Wait<Done>([&](auto done) { client->Set("users/" + uid + "/x", 1, {}, done); });
    EXPECT_TRUE(own.Ok());

    client->SignOut();
    EXPECT_FALSE(client->CurrentUser());
    // If sign-out cleared only the memory, this client would load the old session from storage
    // again.
    NewClient();
    EXPECT_FALSE(client->CurrentUser());
}

TEST_F(ClientLibraryTest, ErrorsCarryTheServicesCodes) {
    auto wrong = Wait<backend::BackendUser>(
        [&](auto done) { client->SignIn("nobody@example.com", "secret1", {}, done); });
    ASSERT_FALSE(wrong.Ok());
    EXPECT_EQ(wrong.error->code, 13);
    EXPECT_FALSE(client->CurrentUser());
    auto weak = Wait<backend::BackendUser>(
        [&](auto done) { client->CreateAccount("ann@example.com", "12345", {}, done); });
    ASSERT_FALSE(weak.Ok());
    EXPECT_EQ(weak.error->code, 11);
}

TEST_F(ClientLibraryTest, AnAnswerThatIsNotAnObjectFailsTheCall) {
    httplib::Server odd;
    // The answer is valid JSON with a good status but the wrong shape, so the failure has to come
    // from the client's own check.
    odd.Get(R"(/v1/db/.*)", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("[1, 2]", "application/json");
    });
    backend::BackendClientOptions options;
    // Binding happens before the thread starts, so the port is known and can be given to the
    // client.
    options.port = odd.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { odd.listen_after_bind(); });
    while (!odd.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    BackendClient other(world, options);
    auto read = Wait<DataSnapshot>([&](auto done) { other.Get("open", {}, done); });
    // The server is stopped and its thread joined before the first ASSERT, because a failing
    // ASSERT returns at once, and destroying a thread that is still joinable ends the whole
    // program.
    odd.stop();
    serving.join();
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.error->code, backend::BackendError::kInvalidResponse);
}

TEST_F(ClientLibraryTest, ACallWithoutAServiceFailsAtOnceWithANetworkError) {
    backend.Stop();
    auto started = std::chrono::steady_clock::now();
    auto read = Wait<DataSnapshot>([&](auto done) { client->Get("open", {}, done); });
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.error->code, backend::BackendError::kNetwork);
    // Three seconds is far below the 20 that Wait allows, so a client that kept retrying before
    // reporting the error would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(ClientLibraryTest, ListenersReconnectAndSendTheCurrentValueAgain) {
    std::vector<ListenerEvent> values, children;
    client->ListenValue("open/v", {}, [&](const ListenerEvent& e) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        values.push_back(e);
    });
    client->ListenChildren("open/list", {}, [&](const ListenerEvent& e) { children.push_back(e); });
    ASSERT_TRUE(StepUntil([&] { return values.size() == 1; }));
    // The first event brings the current state even when nothing is stored; the child listener has
    // no children to report and stays silent.
    EXPECT_FALSE(values[0].snapshot.exists);
    ASSERT_TRUE(Wait<Done>([&](auto done) {
                    client->Set("open/list", {{"a", 1}, {"b", 2}}, {}, done);
                }).Ok());
    ASSERT_TRUE(Wait<Done>([&](auto done) { client->Set("open/v", 7, {}, done); }).Ok());
    ASSERT_TRUE(StepUntil([&] { return values.size() == 2 && children.size() == 2; }));
    EXPECT_EQ(values[1].snapshot.value, 7);

    // The service goes away and comes back on the same port; the data changes before the
    // listeners are connected again.
    int port = backend.Port();
    backend.Stop();
    backend.Start(port);
    // One request changes the value, removes `b` and adds `c`, bypassing the client under test.
    ASSERT_EQ(TestHttp(port)
                  .Send("PATCH", "/v1/db/open", R"({"v": 8, "list/b": null, "list/c": 3})")
                  .status,
              200);
    // The number of events is open: if a listener reconnects before the change, it gets 7 once
    // more and then 8. So the test waits for the last value and not for an exact count.
    ASSERT_TRUE(StepUntil([&] { return values.size() >= 3 && values.back().snapshot.value == 8; }));
    ASSERT_TRUE(StepUntil([&] { return children.size() >= 4; }));
    // Without a change, a new connection still hands on the current value once more.
    std::size_t before = values.size();
    backend.Stop();
    backend.Start(port);
    ASSERT_TRUE(StepUntil([&] { return values.size() == before + 1; }));
    EXPECT_EQ(values.back().snapshot.value, 8);
    // Gives surplus child events time to show up before the exact comparison.
    world.Run(0.3);
    std::vector<std::string> seen;
    for (const auto& e : children)
        seen.push_back((e.type == ListenerEvent::Type::ChildAdded ? "+" : "-") + e.snapshot.key);
    // After a reconnect the child listener reports only differences from what it already told: `a`
    // is not added again, `c` is new and `b` is gone. The second restart, without a change, adds
    // nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"+a", "+b", "+c", "-b"}));
}

TEST_F(ClientLibraryTest, AClientGoesAtOnceWhileItsListenersAreStillStarting) {
    // Each use of the session renews it first, so that a listener spends a whole request before
    // its stream begins: the client goes meanwhile, and must not wait for a stream that its
    // never-ending owner would keep open.
    backend::BackendClientOptions options;
    // These options name no protected storage, so a round doesn't find the previous one's session.
    // An address can be registered only once, hence the round number in it.
    options.port = backend.Port();
    options.refreshMargin = std::chrono::hours(24);
    for (int round = 0; round < 5; ++round) {
        client = std::make_unique<BackendClient>(world, options);
        SignUp("starter" + std::to_string(round) + "@example.com");
        client->ListenValue("open/v", {}, [](const ListenerEvent&) {});
        client->ListenChildren("open/list", {}, [](const ListenerEvent&) {});
        // There is nothing to check afterwards: the test fails by hanging here if the client waits
        // for a stream.
        client.reset();
    }
}

TEST_F(ClientLibraryTest, AListenerTheRulesRefuseReportsAnError) {
    std::vector<ListenerEvent> events;
    client->ListenValue("secret", {}, [&](const ListenerEvent& e) { events.push_back(e); });
    // A refused listener must report an error event instead of staying silent or retrying
    // unnoticed.
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events[0].type, ListenerEvent::Type::Error);
    EXPECT_EQ(events[0].error.code, 3);
}

TEST_F(ClientLibraryTest, RefreshesKeepTheNextTokenAndALostAnswerKeepsTheSession) {
    SignUp("ann@example.com");
    // Reads the token from storage and not from the client, since storage is what survives a
    // restart.
    auto stored = [&] {
        return nlohmann::json::parse(*storage->Read(backend::SessionKeeper::kStorageName))
            .value("refreshToken", "");
    };
    auto refresh = [&] {
        return Wait<backend::BackendUser>([&](auto done) { client->RefreshSession({}, done); });
    };
    const std::string first = stored();
    ASSERT_TRUE(refresh().Ok());
    const std::string second = stored();
    EXPECT_NE(second, first);
    // A refresh whose answer never came back: the service spent the token the client holds.
    ASSERT_EQ(TestHttp(backend.Port())
                  .Json("POST", "/v1/auth/refresh", {{"refreshToken", second}})
                  .status,
              200);
    // The client still sends `second`, which has been used once already. The service takes the
    // token used last one more time, so the session lives on with a new token.
    EXPECT_TRUE(refresh().Ok());
    EXPECT_TRUE(client->CurrentUser());
    NewClient();  // as after a restart: the token kept last still works
    EXPECT_TRUE(refresh().Ok());
}

TEST_F(ClientLibraryTest, AListenerKeepsGoingPastItsSessionTokensEnd) {
    auto options = BackendProcess::TestOptions();
    // Session tokens last 10 seconds here, short enough for one to run out during the test.
    options.insert(options.end(), {"--session-lifetime", "10"});
    BackendProcess shortSessions(folder.Path() / "short", TestRules(), options);
    client.reset();
    backend::BackendClientOptions clientOptions;
    clientOptions.port = shortSessions.Port();
    // Without a margin the client doesn't renew early, so the stream really reaches the end of its
    // token.
    clientOptions.refreshMargin = std::chrono::seconds(0);
    client = std::make_unique<BackendClient>(world, clientOptions);
    SignUp("ann@example.com");
    const std::string path = "users/" + client->CurrentUser()->uid + "/v";
    std::vector<ListenerEvent> events;
    client->ListenValue(path, {}, [&](const ListenerEvent& e) { events.push_back(e); });
    ASSERT_TRUE(StepUntil([&] { return events.size() == 1; }));
    // The service ends the stream with the token; the client opens it again with a fresh one.
    const auto past = std::chrono::steady_clock::now() + std::chrono::seconds(11);
    // Eleven seconds outlast the 10-second token and stay within StepUntil's limit of 20. The
    // world is stepped all the while, so events are delivered.
    ASSERT_TRUE(StepUntil([&] { return std::chrono::steady_clock::now() > past; }));
    ASSERT_TRUE(Wait<Done>([&](auto done) { client->Set(path, 2, {}, done); }).Ok());
    // Reopening may send the old value again first, so only the latest event is compared.
    ASSERT_TRUE(StepUntil([&] { return !events.empty() && events.back().snapshot.value == 2; }));
    for (const auto& event : events) EXPECT_NE(event.type, ListenerEvent::Type::Error);
    // `shortSessions` is a local and would be destroyed before the fixture's client, so the client
    // and its open stream are closed first.
    client.reset();
}

}  // namespace
