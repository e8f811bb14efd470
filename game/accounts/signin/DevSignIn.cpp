/*
 * Signs a named development account in without a form, creating the account and its profile when
 * they are missing. Start picks the path: stored credentials go to SignIn, otherwise a new
 * password is stored and CreateAccount runs. Both lead to LoadProfile, which continues directly or
 * by way of CreateProfile. The chain ends in Continue, which calls onSignedIn, or in Fail, which
 * only sets the state and logs, so a caller must watch the state to notice a failure.
 */
#include "game/accounts/signin/DevSignIn.hpp"

#include <sodium.h>

#include <cctype>

#include <nlohmann/json.hpp>

#include "backend/client/BackendClient.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/SignedInUser.hpp"

namespace game {

namespace {
// The service's error codes for these answers.
constexpr int kEmailAlreadyInUse = 12;
constexpr int kWrongCredentials = 13;
}  // namespace

// Accepts 1 to 32 characters: "dev_1" passes, "dev 1" and a name of 33 letters do not. The name
// goes into both the e-mail and the storage entry name.
bool DevSignIn::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

std::string DevSignIn::RandomPassword() {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure. The empty string then tells Start that there is no password.
    if (sodium_init() < 0) return {};
    std::string password(24, ' ');
    // sizeof counts the closing zero, so 1 is taken off: 62 characters, indexes 0 to 61.
    // randombytes_uniform picks among them without favouring any.
    for (char& c : password) c = alphabet[randombytes_uniform(sizeof alphabet - 1)];
    return password;
}

// Gives nothing both for a missing entry and for one that is not an object with two strings; Start
// has to tell the two apart.
std::optional<DevSignIn::Credentials> DevSignIn::ReadCredentials(
    const engine::ProtectedStorage& storage, const std::string& name) {
    auto stored = storage.Read(StorageName(name));
    if (!stored) return std::nullopt;
    // With exceptions turned off, bad JSON yields a discarded value, which the is_object test
    // below rejects.
    auto json = nlohmann::json::parse(*stored, nullptr, false);
    if (!json.is_object() || !json.contains("email") || !json["email"].is_string() ||
        !json.contains("password") || !json["password"].is_string())
        return std::nullopt;
    return Credentials{json["email"].get<std::string>(), json["password"].get<std::string>()};
}

void DevSignIn::Start() {
    state = State::Working;
    if (!IsValidName(accountName)) return Fail("the account name must be letters, digits, - or _");
    if (!BackendAccess::Get(GetWorld())) return Fail("no backend client");
    if (!storage) return Fail("no protected storage");
    if (auto credentials = ReadCredentials(*storage, accountName)) return SignIn(*credentials);
    // An entry that exists but could not be used stops the sign-in here. Going on would reach the
    // Write below and put a new password in its place.
    if (storage->Read(StorageName(accountName)))
        return Fail("the stored entry " + StorageName(accountName) + " is not a credential record");

    // First use on this machine: the password is kept before the account exists, so that it
    // is never lost.
    Credentials fresh{EmailFor(accountName), RandomPassword()};
    if (fresh.password.empty()) return Fail("no random source for the password");
    nlohmann::json entry = {{"email", fresh.email}, {"password", fresh.password}};
    if (!storage->Write(StorageName(accountName), entry.dump()))
        return Fail("cannot keep the password in protected storage");
    // If this fails, the entry stays. The next start finds it, signs in, gets code 13 if the
    // account is still missing, and creates it with the same password.
    CreateAccount(fresh);
}

void DevSignIn::SignIn(const Credentials& credentials) {
    BackendAccess::Get(GetWorld())
        ->SignIn(credentials.email, credentials.password, engine::Ref<DevSignIn>(this),
                 [this, credentials](const backend::BackendResult<backend::BackendUser>& result) {
                     if (result.Ok()) return LoadProfile(result.value.uid);
                     // The account may be missing (a fresh backend): make it.
                     if (result.error->code == kWrongCredentials) return CreateAccount(credentials);
                     Fail("sign-in failed: " + result.error->message);
                 });
}

// Does not go back to SignIn, so the two cannot loop. If the account exists with another password,
// SignIn gets code 13, this call gets code 12, and the chain ends in Fail.
void DevSignIn::CreateAccount(const Credentials& credentials) {
    BackendAccess::Get(GetWorld())
        ->CreateAccount(
            credentials.email, credentials.password, engine::Ref<DevSignIn>(this),
            [this](const backend::BackendResult<backend::BackendUser>& result) {
                if (result.Ok()) {
                    GetWorld().GetLog().Info("Created development account " + accountName);
                    return LoadProfile(result.value.uid);
                }
                if (result.error->code == kEmailAlreadyInUse)
                    return Fail("the account exists with another password than the stored one");
                Fail("cannot create the account: " + result.error->message);
            });
}

void DevSignIn::LoadProfile(const std::string& uid) {
    // Set as soon as the account is known, before the profile is read, so it stays set even if
    // that read fails.
    SignedInUser::Of(GetWorld()).userId = uid;
    BackendAccess::Get(GetWorld())
        ->Get("users/" + uid, engine::Ref<DevSignIn>(this),
              [this, uid](const backend::BackendResult<backend::DataSnapshot>& result) {
                  if (!result.Ok())
                      return Fail("cannot read the profile: " + result.error->message);
                  if (!result.value.exists) return CreateProfile(uid);
                  const nlohmann::json& profile = result.value.value;
                  // The account name stands in when the profile has no nickname or one that is not
                  // a string.
                  std::string nickname = accountName;
                  if (profile.is_object() && profile.contains("nickname") &&
                      profile["nickname"].is_string())
                      nickname = profile["nickname"].get<std::string>();
                  Continue(nickname);
              });
}

void DevSignIn::CreateProfile(const std::string& uid) {
    nlohmann::json profile = {
        {"nickname", accountName}, {"role", "Player"}, {"baseBalance", 1000}, {"donateBalance", 0},
        {"totalGameTime", 0},      {"deaths", 0},      {"kills", 0}};
    backend::BackendClient* backend = BackendAccess::Get(GetWorld());
    // The session is renewed only after the profile is written, because the nickname it should
    // carry comes from there. Continue runs whatever the renewal answers.
    backend->Set("users/" + uid, profile, engine::Ref<DevSignIn>(this),
                 [this, backend](const backend::BackendResult<backend::Done>& result) {
                     if (!result.Ok())
                         return Fail("cannot write the profile: " + result.error->message);
                     // A new session carries the nickname as its display name, which the game
                     // server binds the connection with.
                     backend->RefreshSession(
                         engine::Ref<DevSignIn>(this),
                         [this](const backend::BackendResult<backend::BackendUser>&) {
                             Continue(accountName);
                         });
                 });
}

void DevSignIn::Continue(const std::string& nickname) {
    GetWorld().GetLog().Info("Signed in as development account " + accountName);
    // Set before the callback, so code called from onSignedIn already sees Done.
    state = State::Done;
    if (onSignedIn) onSignedIn(nickname);
}

void DevSignIn::Fail(const std::string& reason) {
    state = State::Failed;
    GetWorld().GetLog().Error("Development sign-in of " + accountName + " failed: " + reason);
}

}  // namespace game
