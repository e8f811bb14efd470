#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "backend/client/BackendClient.hpp"
#include "engine/core/World.hpp"

namespace netmanager_test {

// Steps until `done` holds or `seconds` of wall time passed: the backend and HTTP servers are
// real I/O, which takes real time.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      double seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline bool PumpUntil(engine::World& world, const std::function<bool()>& done,
                      double seconds = 20) {
    return PumpUntil([&] { world.Step(1.0 / 60); }, done, seconds);
}

// Profiles are the account's own; the server list is readable by signed-in users, and these
// tests write it as any signed-in user.
inline nlohmann::json NetManagerRules() {
    return nlohmann::json::parse(R"({"rules": {
        "users": {"$uid": {".read": "auth != null && auth.uid == $uid",
                           ".write": "auth != null && auth.uid == $uid"}},
        "servers": {".read": "auth != null", ".write": "auth != null"}
    }})");
}

// Runs one backend call to its end on the world's main loop.
template <class T>
backend::BackendResult<T> Await(
    engine::World& world, const std::function<void(backend::BackendClient::Completion<T>)>& start) {
    std::optional<backend::BackendResult<T>> result;
    start([&](const backend::BackendResult<T>& r) { result = r; });
    PumpUntil(world, [&] { return result.has_value(); });
    if (!result) {
        backend::BackendResult<T> timedOut;
        timedOut.error = backend::BackendError{backend::BackendError::kNetwork, "timed out", 0};
        return timedOut;
    }
    return *result;
}

inline std::unique_ptr<backend::BackendClient> MakeClient(engine::World& world, int port) {
    backend::BackendClientOptions options;
    options.port = port;
    return std::make_unique<backend::BackendClient>(world, options);
}

// Signs `client` up as a new account; its uid, or empty on failure.
inline std::string SignUp(engine::World& world, backend::BackendClient& client,
                          const std::string& email) {
    auto user = Await<backend::BackendUser>(
        world, [&](auto done) { client.CreateAccount(email, "secret-pass-1", {}, done); });
    return user.Ok() ? user.value.uid : std::string();
}

inline bool Write(engine::World& world, backend::BackendClient& client, const std::string& path,
                  const nlohmann::json& value) {
    return Await<backend::Done>(world, [&](auto done) { client.Set(path, value, {}, done); }).Ok();
}

inline std::optional<nlohmann::json> Read(engine::World& world, backend::BackendClient& client,
                                          const std::string& path) {
    auto got = Await<backend::DataSnapshot>(world, [&](auto done) { client.Get(path, {}, done); });
    if (!got.Ok() || !got.value.exists) return std::nullopt;
    return got.value.value;
}

}  // namespace netmanager_test
