// The connectivity warning: answers judged on the world clock, the empty address, and one real
// GET over the loopback.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/ui/InternetQualityChecker.hpp"

namespace game {
namespace {

// A client world with one checker and its warning panel. The panel starts inactive, so a shown
// panel later in a test means the checker showed it. The pointers refer to objects owned by the
// world and last only as long as it does.
struct Probe {
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
    engine::GameObject* panel = nullptr;
    InternetQualityChecker* checker = nullptr;

    explicit Probe(const std::string& address) {
        // The address belongs to the world and is set before the component is added, so it is in
        // place whenever the checker first reads it.
        InternetQualityChecker::UseProbeAddress(world, address);
        engine::GameObject& object = world.CreateObject("Probe");
        panel = &world.CreateObject("Warning", &object);
        panel->SetActive(false);
        checker = &object.AddComponent<InternetQualityChecker>();
        checker->warningPanel = panel;
    }
    // Steps a tenth of a second at a time. Adding 0.5 rounds to the nearest step: 4.8 gives 48.5
    // and so 48 steps, while a product landing just under a whole number does not lose a step.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) world.Step(0.1);
    }
};

// Requests held until the test answers them.
struct HeldRequests {
    struct Held {
        std::string url;
        std::chrono::milliseconds timeout;
        engine::HttpClient::Completion done;
    };
    // Grows by one for each probe sent and is never emptied, so its size also counts the probes.
    std::vector<Held> held;

    // Steps until the next probe goes out (at most a minute).
    Held& Next(Probe& probe) {
        const std::size_t before = held.size();
        for (int i = 0; i < 600 && held.size() == before; ++i) probe.world.Step(0.1);
        EXPECT_EQ(held.size(), before + 1);
        // The reference points into the vector, so it holds only until the next request is stored.
        return held.back();
    }

    // The returned function keeps a pointer to this object, so the world must not be stepped with
    // it once this object is gone.
    InternetQualityChecker::Request Sender() {
        return [this](const std::string& url, std::chrono::milliseconds timeout,
                      const engine::Lifetime&, engine::HttpClient::Completion done) {
            held.push_back({url, timeout, std::move(done)});
        };
    }
};

// The two arguments are independent: ok says that an answer came at all, the status what it said.
// That allows a 503 with ok set, which the checker must still count as bad.
engine::HttpResponse Answer(bool ok, long status) {
    return {.ok = ok, .status = status, .error = ok ? "" : "Connection refused"};
}

TEST(ConnectivityProbe, ASlowOrFailedAnswerShowsTheWarning) {
    struct Case {
        double seconds;
        engine::HttpResponse response;
        bool warning;
    };
    // The limit is two simulated seconds. 1.9 stays under it, 2.5 exceeds it despite a 200, and
    // the two quick answers at 0.2 fail on their content alone.
    const std::vector<Case> cases = {
        {1.9, Answer(true, 200), false},
        {2.5, Answer(true, 200), true},  // succeeded, but too late
        {0.2, Answer(false, 0), true},
        {0.2, Answer(true, 503), true},
    };
    for (const Case& c : cases) {
        Probe probe("http://probe.test/ping");
        HeldRequests requests;
        probe.checker->request = requests.Sender();
        probe.Run(4.8);
        EXPECT_TRUE(requests.held.empty());  // the first probe waits one interval
        HeldRequests::Held& sent = requests.Next(probe);
        EXPECT_EQ(sent.url, "http://probe.test/ping");
        EXPECT_EQ(sent.timeout, std::chrono::seconds(2));
        // Only the world clock moves here. The completion is called right afterwards, so the
        // checker sees an answer that took c.seconds, however fast the test really runs.
        probe.Run(c.seconds);
        sent.done(c.response);
        EXPECT_EQ(probe.panel->ActiveSelf(), c.warning) << c.seconds << " " << c.response.status;
    }
}

TEST(ConnectivityProbe, OnlyThePlayerHidesTheWarning) {
    Probe probe("http://probe.test/ping");
    HeldRequests requests;
    probe.checker->request = requests.Sender();
    requests.Next(probe).done(Answer(false, 0));
    EXPECT_TRUE(probe.panel->ActiveSelf());
    requests.Next(probe).done(Answer(true, 200));  // a good answer leaves it shown
    EXPECT_TRUE(probe.panel->ActiveSelf());
    probe.checker->HideWarning();
    EXPECT_FALSE(probe.panel->ActiveSelf());
}

TEST(ConnectivityProbe, AnEmptyAddressSwitchesTheProbeOffWithOneLine) {
    Probe probe("");
    HeldRequests requests;
    probe.checker->request = requests.Sender();
    // Twenty seconds would cover several probes, so a count of one also shows that the line is not
    // logged again at each interval.
    probe.Run(20);
    EXPECT_TRUE(requests.held.empty());
    EXPECT_EQ(probe.world.GetLog().Count("Connection quality check off"), 1u);
    EXPECT_FALSE(probe.panel->ActiveSelf());
}

TEST(ConnectivityProbe, AsksALoopbackServerThroughThePlatformClient) {
    httplib::Server server;
    // Atomic because the handler counts on a server thread while the test reads on its own.
    std::atomic<int> hits{0};
    server.Get("/ping", [&hits](const httplib::Request&, httplib::Response& response) {
        ++hits;
        response.set_content("{}", "application/json");
    });
    // Binding before the thread starts makes the port known here, and letting the system choose it
    // avoids clashes with other programs.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    Probe probe("http://127.0.0.1:" + std::to_string(port) + "/ping");
    bool answered = false;
    // Copied before the member is replaced. The wrapper below calls this copy, so the real client
    // still does the work and the test only notes that the answer arrived.
    InternetQualityChecker::Request platform = probe.checker->request;
    probe.checker->request = [&](const std::string& url, std::chrono::milliseconds timeout,
                                 const engine::Lifetime& owner,
                                 engine::HttpClient::Completion done) {
        platform(url, timeout, owner, [&answered, done](const engine::HttpResponse& response) {
            answered = true;
            done(response);
        });
    };
    // 55 steps are enough for the first probe to go out and too few for a second, which the single
    // hit below relies on.
    probe.Run(5.5);
    // The answer comes on a thread; the simulated clock stands still while waiting for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A step of zero gives the world a turn to pass the answer on. A positive step would add
        // simulated time, which counts against the two seconds and could bring on another probe.
        probe.world.Step(0);
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(hits.load(), 1);
    EXPECT_FALSE(probe.panel->ActiveSelf());
    // Stopping makes listen_after_bind return, so the join can finish. Destroying a thread that
    // was not joined would end the program.
    server.stop();
    thread.join();
}

}  // namespace
}  // namespace game
