#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/service/AccountStore.hpp"
#include "backend/service/AuthSettings.hpp"
#include "backend/service/PasswordHasher.hpp"
#include "backend/service/ProviderTokenVerifier.hpp"
#include "backend/service/RateLimiter.hpp"
#include "backend/service/RequestAuth.hpp"
#include "backend/service/SessionGrant.hpp"
#include "backend/service/SessionIssuer.hpp"
#include "backend/service/TreePath.hpp"
#include "backend/shared/Ed25519SessionVerifier.hpp"

namespace backend {

// Accounts and sessions: e-mail and password accounts, identity-provider sign-in, short-lived
// session tokens with long-lived refresh tokens, and the checks on every request's credential.
// Failures throw ApiError with their code.
class AuthService {
public:
    // Gives the display name that session tokens carry for an account (empty: the account's own).
    using DisplayNameSource = std::function<std::string(const std::string& uid)>;
    // Whether an account is banned or a device blocked (both unknown to the accounts store).
    struct BanSource {
        std::function<bool(const std::string& uid)> accountBanned;
        std::function<bool(const std::string& deviceId)> deviceBlocked;
    };

    AuthService(AccountStore& accounts, const SessionIssuer& issuer, AuthSettings settings);

    void SetProvider(std::unique_ptr<ProviderTokenVerifier> verifier) {
        provider = std::move(verifier);
    }
    void SetServiceKey(std::string key);
    void SetDisplayNameSource(DisplayNameSource source) { displayNameSource = std::move(source); }
    void SetBanSource(BanSource source) { bans = std::move(source); }

    // `deviceId` is the phone's device id (empty when not sent): a blocked device is refused
    // (DeviceBlocked) before a banned account (AccountBanned), and only once the credentials
    // have proved the account, so that nobody learns of a ban without them.
    SessionGrant CreateAccount(const std::string& email, const std::string& password,
                               const std::string& address, const std::string& deviceId = {});
    SessionGrant SignIn(const std::string& email, const std::string& password,
                        const std::string& address, const std::string& deviceId = {});
    // An identity without an account is refused with NoSuchUser: its account is made only when
    // asked, by RegisterWithProvider, which answers the new (or already linked) account's id.
    SessionGrant SignInWithProvider(const std::string& token, const std::string& nonce,
                                    const std::string& address, const std::string& deviceId = {});
    std::string RegisterWithProvider(const std::string& token, const std::string& nonce,
                                     const std::string& address, const std::string& deviceId = {});
    SessionGrant Refresh(const std::string& refreshToken, const std::string& deviceId = {});
    void SignOut(const std::string& refreshToken);
    Account CurrentUser(const RequestAuth& auth);

    // A fresh record key that writes `path` alone (replacing any earlier key for it); only its
    // hash is kept.
    std::string CreateRecordKey(const TreePath& path);

    // The caller named by an Authorization header: "Bearer <session token>", "Service <key>" or
    // "Record <key>"; no header is anonymous.
    RequestAuth Authenticate(const std::string& header) const;

    static bool IsValidEmail(const std::string& email);

private:
    SessionGrant Grant(const Account& account);
    std::string DisplayName(const Account& account) const;
    void CheckAddress(const std::string& address);
    ProviderTokenVerifier::Identity VerifyProviderToken(const std::string& token,
                                                        const std::string& nonce) const;
    static void CheckDeviceId(const std::string& deviceId);
    // An empty `uid` checks the device alone (an account that is being made).
    void CheckBans(const std::string& uid, const std::string& deviceId) const;

    AccountStore& accounts;
    const SessionIssuer& issuer;
    AuthSettings settings;
    PasswordHasher hasher;
    Ed25519SessionVerifier verifier;
    std::unique_ptr<ProviderTokenVerifier> provider;
    std::string serviceKeyHash;
    DisplayNameSource displayNameSource;
    BanSource bans;
    RateLimiter perAddress;
    RateLimiter perAccountAndAddress;
};

}  // namespace backend
