/*
 * Keeps one signed-in session in memory and writes its changes through to protected storage. The
 * constructor restores a saved session, Adopt and Clear replace or end it, and Authorization and
 * Renewed lead into Refresh, which trades the refresh token for new tokens. refreshMutex lets one
 * refresh run at a time, while mutex guards the state and is released during the network call. The
 * generation counter tells a finishing refresh whether a sign-in or sign-out overtook it.
 */
#include "backend/client/SessionKeeper.hpp"

#include "backend/client/HttpTransport.hpp"

namespace backend {

namespace {
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SessionKeeper::SessionKeeper(std::shared_ptr<engine::ProtectedStorage> storage,
                             std::chrono::seconds margin, std::string deviceId)
    : storage(std::move(storage)), margin(margin), deviceId(std::move(deviceId)) {
    if (!this->storage) return;
    auto saved = this->storage->Read(kStorageName);
    if (!saved) return;
    // Parsing with exceptions off turns damaged text into a discarded value, which fails the
    // object test below, so a broken save means starting signed out.
    auto json = nlohmann::json::parse(*saved, nullptr, false);
    if (!json.is_object() || !json.contains("refreshToken") || !json["refreshToken"].is_string())
        return;
    State loaded = StateOf(json);
    if (!loaded.user.uid.empty()) state = std::move(loaded);
}

SessionKeeper::State SessionKeeper::StateOf(const nlohmann::json& json) {
    State value;
    value.user = {json.value("uid", ""), json.value("displayName", ""), json.value("email", "")};
    value.idToken = json.value("idToken", "");
    value.expiresAt = json.value("expiresAt", std::int64_t{0});
    value.refreshToken = json.value("refreshToken", "");
    return value;
}

void SessionKeeper::Save(const State& value) {
    if (!storage) return;
    nlohmann::json json = {{"uid", value.user.uid},        {"displayName", value.user.displayName},
                           {"email", value.user.email},    {"idToken", value.idToken},
                           {"expiresAt", value.expiresAt}, {"refreshToken", value.refreshToken}};
    storage->Write(kStorageName, json.dump());
}

void SessionKeeper::Adopt(const nlohmann::json& grant) {
    State value = StateOf(grant);
    std::lock_guard lock(mutex);
    ++generation;
    // Save comes first because the move below empties value.
    Save(value);
    state = std::move(value);
}

void SessionKeeper::Clear() {
    std::lock_guard lock(mutex);
    Forget();
}

void SessionKeeper::Forget() {
    // Counting up here makes a refresh still in flight drop its answer instead of reviving the
    // ended session.
    ++generation;
    state.reset();
    if (storage) storage->Erase(kStorageName);
}

std::optional<BackendUser> SessionKeeper::User() const {
    std::lock_guard lock(mutex);
    if (!state) return std::nullopt;
    return state->user;
}

std::string SessionKeeper::IdToken() const {
    std::lock_guard lock(mutex);
    return state ? state->idToken : std::string();
}

std::string SessionKeeper::RefreshToken() const {
    std::lock_guard lock(mutex);
    return state ? state->refreshToken : std::string();
}

std::string SessionKeeper::Authorization(HttpConnection& client) {
    std::string current;
    {
        std::lock_guard lock(mutex);
        if (!state) return {};
        // With an expiry of 1000 and a margin of 60, refreshing starts at 940. The token is only
        // copied here, since Refresh locks mutex itself and this thread must have let go of it by
        // then.
        if (state->expiresAt - margin.count() <= NowSeconds()) current = state->idToken;
    }
    if (!current.empty()) Refresh(client, current);
    std::string token = IdToken();
    return token.empty() ? std::string() : "Bearer " + token;
}

bool SessionKeeper::Renewed(HttpConnection& client, const BackendError& error,
                            const std::string& authorization) {
    if (error.httpStatus != 401 || error.code != BackendError::kTokenExpired) return false;
    // Seven is the length of "Bearer ". What follows is the token that was refused, which lets
    // Refresh skip the request when the session already holds a different one.
    return !Refresh(client, authorization.size() > 7 ? authorization.substr(7) : "");
}

std::optional<BackendError> SessionKeeper::Refresh(HttpConnection& client,
                                                   const std::string& replacing) {
    // Held across the network call, so two threads never send the same refresh token at once. It
    // is taken before mutex, and that order must stay the same everywhere.
    std::lock_guard refreshing(refreshMutex);
    std::string refreshToken;
    std::uint64_t startedAt;
    {
        std::lock_guard lock(mutex);
        if (!state) return BackendError{BackendError::kNotSignedIn, "not signed in", 0};
        // Another thread already replaced the token.
        if (!replacing.empty() && state->idToken != replacing) return std::nullopt;
        refreshToken = state->refreshToken;
        startedAt = generation;
    }
    nlohmann::json body = {{"refreshToken", refreshToken}};
    if (!deviceId.empty()) body["deviceId"] = deviceId;
    auto answer = HttpTransport::Send(client, "POST", "/v1/auth/refresh", &body, "");
    std::lock_guard lock(mutex);
    // A sign-in or sign-out while the refresh ran wins over it.
    if (generation != startedAt || !state) return std::nullopt;
    if (!answer.Ok()) {
        // Only a 401 ends the session; after other failures the tokens stay, so a later call can
        // try again.
        if (answer.error->httpStatus == 401) Forget();
        return answer.error;
    }
    state->idToken = answer.value.value("idToken", "");
    state->expiresAt = answer.value.value("expiresAt", std::int64_t{0});
    // The old refresh token is spent: the next one is kept before anything can use it.
    state->refreshToken = answer.value.value("refreshToken", state->refreshToken);
    state->user.displayName = answer.value.value("displayName", state->user.displayName);
    Save(*state);
    return std::nullopt;
}

}  // namespace backend
