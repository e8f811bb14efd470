#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "backend/client/BackendResult.hpp"
#include "backend/client/BackendUser.hpp"
#include "backend/client/HttpConnection.hpp"
#include "engine/platform/ProtectedStorage.hpp"

namespace backend {

// The signed-in session: kept in protected storage (so it survives restarts) and refreshed
// before its token runs out; each refresh answers the next refresh token. A refresh that got
// no answer keeps the session (the service takes the previous token once more for a short
// while). Safe from any thread.
class SessionKeeper {
public:
    static constexpr const char* kStorageName = "backend-session";

    // `deviceId` goes with every refresh (none when empty).
    SessionKeeper(std::shared_ptr<engine::ProtectedStorage> storage, std::chrono::seconds margin,
                  std::string deviceId = {});

    // Takes the session of a sign-in answer and stores it.
    void Adopt(const nlohmann::json& grant);
    void Clear();

    std::optional<BackendUser> User() const;
    std::string IdToken() const;
    std::string RefreshToken() const;

    // The Authorization header for a request: empty when signed out; refreshes first when the
    // token is close to its expiry (a failed refresh leaves the old token to be refused).
    std::string Authorization(HttpConnection& client);
    // Replaces the session token `replacing` (any token when empty) with a fresh one, unless
    // another thread already did; a refused refresh token ends the session.
    std::optional<BackendError> Refresh(HttpConnection& client, const std::string& replacing = {});
    // After `error` answered a request sent with `authorization`: true when the session token had
    // expired and a fresh one has replaced it, so the request is worth sending again.
    bool Renewed(HttpConnection& client, const BackendError& error,
                 const std::string& authorization);

private:
    struct State {
        BackendUser user;
        std::string idToken;
        std::int64_t expiresAt = 0;
        std::string refreshToken;
    };
    static State StateOf(const nlohmann::json& json);
    void Save(const State& value);
    // Ends the session; the caller holds `mutex`.
    void Forget();

    std::shared_ptr<engine::ProtectedStorage> storage;
    std::chrono::seconds margin;
    std::string deviceId;
    mutable std::mutex mutex;
    std::mutex refreshMutex;
    std::optional<State> state;
    std::uint64_t generation = 0;  // changes with every sign-in and sign-out
};

}  // namespace backend
