/*
 * Creates accounts, signs them in by password or identity provider, renews and ends sessions, and
 * turns an Authorization header into the caller's rights. The sign-in and registration paths first
 * count the attempt against the address, then check the device id, the credential and the bans,
 * and sessions begin in Grant. Refresh tokens, record keys and the service key are random or
 * configured secrets that are kept and compared only as digests. Refusals leave as ApiError.
 */
#include "backend/service/AuthService.hpp"

#include <sodium.h>

#include <algorithm>

#include "backend/service/ApiError.hpp"
#include "backend/service/DeviceId.hpp"
#include "backend/shared/Base64Url.hpp"

namespace backend {

namespace {
// Bounds the input to the password hash; CreateAccount and SignIn both apply it, so no stored
// password is longer than SignIn accepts.
constexpr std::size_t kMaxPasswordBytes = 1024;

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

std::string NewAccountId() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id(28, 'A');
    // The size of the array includes its closing zero byte, so one is taken off to leave the 62
    // letters and digits. randombytes_uniform picks among them without the bias of a plain
    // remainder.
    for (char& c : id) c = alphabet[randombytes_uniform(sizeof alphabet - 1)];
    return id;
}

// The digest is unkeyed and repeatable, so a presented token can be looked up by its hash.
// Changing it would orphan the hashes already stored.
std::string Digest(std::string_view text) {
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return Base64Url::Encode({reinterpret_cast<const char*>(hash), sizeof hash});
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes above 0x7F can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Counts the bytes that don't continue a UTF-8 sequence: "é" is the two bytes C3 A9, and only C3
// counts, giving one.
std::size_t CodePoints(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One sign-in at the provider: its identity and the nonce the phone chose for it.
std::string ProviderSignInKey(const ProviderTokenVerifier::Identity& identity,
                              const std::string& nonce) {
    // The line break keeps the two parts apart, so "ab" with "c" and "a" with "bc" give different
    // keys.
    return Digest(identity.subject + '\n' + nonce);
}

ApiError UsedProviderToken() {
    return ApiError(401, ErrorCode::InvalidProviderToken,
                    "the identity provider's token has been used");
}

ApiError TooMany() {
    return ApiError(429, ErrorCode::TooManyAttempts, "too many sign-in attempts; try again later");
}
}  // namespace

// The verifier takes its key, audience and issuer name from the issuer, so the tokens that Grant
// and Refresh hand out are the ones Authenticate accepts. Both limiters share one window but count
// different things: all attempts of an address, and the failures of one account from one address.
AuthService::AuthService(AccountStore& accounts, const SessionIssuer& issuer, AuthSettings settings)
    : accounts(accounts),
      issuer(issuer),
      settings(settings),
      hasher(settings.passwordOpsLimit, settings.passwordMemLimit, settings.concurrentHashes),
      verifier(issuer.PublicKey(), issuer.Audience(), issuer.Issuer()),
      perAddress(settings.signInAttemptsPerAddress, settings.signInWindow),
      perAccountAndAddress(settings.signInFailuresPerAccount, settings.signInWindow) {}

void AuthService::SetServiceKey(std::string key) {
    // An empty key stays an empty hash, which Authenticate reads as service access being switched
    // off.
    serviceKeyHash = key.empty() ? "" : Digest(key);
}

bool AuthService::IsValidEmail(const std::string& email) {
    if (email.size() > 254) return false;
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
        return false;
    std::string domain = email.substr(at + 1);
    auto dot = domain.find('.');
    if (dot == std::string::npos || dot == 0 || domain.back() == '.' ||
        domain.find("..") != domain.npos)
        return false;
    return std::none_of(email.begin(), email.end(),
                        [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

void AuthService::CheckAddress(const std::string& address) {
    // Taking counts the attempt even if the request fails later, so callers do this first.
    if (!perAddress.Take(address, RateLimiter::Clock::now())) throw TooMany();
}

void AuthService::CheckDeviceId(const std::string& deviceId) {
    if (!deviceId.empty() && !DeviceId::IsValid(deviceId))
        throw ApiError(400, ErrorCode::InvalidRequest, "not a valid device id");
}

void AuthService::CheckBans(const std::string& uid, const std::string& deviceId) const {
    // An empty id skips its check, as does a check that was not set. The device comes first, so a
    // blocked device is reported as such even when the account is banned too.
    if (!deviceId.empty() && bans.deviceBlocked && bans.deviceBlocked(deviceId))
        throw ApiError(403, ErrorCode::DeviceBlocked, "Device is blocked.");
    if (!uid.empty() && bans.accountBanned && bans.accountBanned(uid))
        throw ApiError(403, ErrorCode::AccountBanned, "the account is banned");
}

SessionGrant AuthService::CreateAccount(const std::string& rawEmail, const std::string& password,
                                        const std::string& address, const std::string& deviceId) {
    CheckAddress(address);
    CheckDeviceId(deviceId);
    std::string email = Lower(rawEmail);
    if (!IsValidEmail(email))
        throw ApiError(400, ErrorCode::InvalidEmail, "the e-mail address is badly formatted");
    // The minimum counts characters and the maximum counts bytes: six two-byte letters are 12
    // bytes, yet just long enough.
    if (CodePoints(password) < 6)
        throw ApiError(400, ErrorCode::WeakPassword, "the password must be at least 6 characters");
    if (password.size() > kMaxPasswordBytes)
        throw ApiError(400, ErrorCode::WeakPassword, "the password is too long");
    // Spares the slow hash for an address already known to be taken. It is no guarantee, since
    // another request can insert the same address while this one hashes; the result of Insert
    // decides.
    if (accounts.FindByEmail(email))
        throw ApiError(409, ErrorCode::EmailAlreadyInUse, "the e-mail address is already in use");
    CheckBans({}, deviceId);
    Account account{NewAccountId(), email, hasher.Hash(password), "", ""};
    if (!accounts.Insert(account))
        throw ApiError(409, ErrorCode::EmailAlreadyInUse, "the e-mail address is already in use");
    return Grant(account);
}

SessionGrant AuthService::SignIn(const std::string& rawEmail, const std::string& password,
                                 const std::string& address, const std::string& deviceId) {
    CheckAddress(address);
    CheckDeviceId(deviceId);
    std::string email = Lower(rawEmail);
    // Failures count per account and address, so that nobody locks an owner out from elsewhere;
    // the attempt is reserved before the slow hash, so parallel guesses cannot all get through.
    const std::string pair = email + '\n' + address;
    if (!perAccountAndAddress.Take(pair, RateLimiter::Clock::now())) throw TooMany();
    auto account = accounts.FindByEmail(email);
    // The order matters: the account must exist before its hash is read, and the length is tested
    // before the slow verification. All four failures give the same answer, which doesn't say
    // whether the address is known.
    bool ok = account && !account->passwordHash.empty() && password.size() <= kMaxPasswordBytes &&
              hasher.Verify(account->passwordHash, password);
    if (!ok) throw ApiError(401, ErrorCode::WrongCredentials, "wrong e-mail address or password");
    // Gives back the reserved attempt, so that only failures use up the allowance.
    perAccountAndAddress.Release(pair);
    // Checked after the password, so only someone who knows it learns that the account is banned.
    CheckBans(account->id, deviceId);
    return Grant(*account);
}

ProviderTokenVerifier::Identity AuthService::VerifyProviderToken(const std::string& token,
                                                                 const std::string& nonce) const {
    if (!provider)
        throw ApiError(400, ErrorCode::InvalidProviderToken,
                       "identity provider sign-in is not configured");
    auto identity = provider->Verify(token, nonce, std::chrono::system_clock::now());
    // A token the provider check refuses is the caller's 401, while a service without a provider
    // answers 400 above.
    if (!identity)
        throw ApiError(401, ErrorCode::InvalidProviderToken,
                       "the identity provider's token is not valid");
    return *identity;
}

SessionGrant AuthService::SignInWithProvider(const std::string& token, const std::string& nonce,
                                             const std::string& address,
                                             const std::string& deviceId) {
    CheckAddress(address);
    CheckDeviceId(deviceId);
    auto identity = VerifyProviderToken(token, nonce);
    if (auto linked = accounts.FindByProvider(identity.subject)) {
        // Bans must be checked before the token is spent, or a refused sign-in would use it up.
        CheckBans(linked->id, deviceId);
        // Spent only by the session it gets: the answers before (no account yet, a ban) leave
        // it for the one repeated sign-in after a registration.
        if (!accounts.SpendProviderSignIn(ProviderSignInKey(identity, nonce), identity.expiresAt,
                                          NowSeconds()))
            throw UsedProviderToken();
        return Grant(*linked);
    }
    // No account is known yet, so only the device can be blocked. The 404 after it tells the
    // client to register and then repeat the sign-in with the same token.
    CheckBans({}, deviceId);
    throw ApiError(404, ErrorCode::NoSuchUser, "no account signs in with this identity");
}

std::string AuthService::RegisterWithProvider(const std::string& token, const std::string& nonce,
                                              const std::string& address,
                                              const std::string& deviceId) {
    CheckAddress(address);
    CheckDeviceId(deviceId);
    auto identity = VerifyProviderToken(token, nonce);
    // Only looks, without spending: the sign-in that follows the registration still needs this
    // token.
    if (accounts.ProviderSignInSpent(ProviderSignInKey(identity, nonce), NowSeconds()))
        throw UsedProviderToken();
    CheckBans({}, deviceId);
    // Makes registration repeatable: a client that lost the first answer gets the same account id
    // again.
    if (auto linked = accounts.FindByProvider(identity.subject)) return linked->id;
    // A password account's address is never verified, so whoever registered it first could
    // otherwise take over the provider's account: such an address is refused, not joined. The
    // new account has no password, so it squats no address either.
    if (!identity.email.empty() && accounts.FindByEmail(identity.email))
        throw ApiError(409, ErrorCode::EmailAlreadyInUse,
                       "the e-mail address belongs to an account that signs in with a password");
    Account account{NewAccountId(), identity.email, "", identity.name, identity.subject};
    if (accounts.Insert(account)) return account.id;
    // Insert also fails when a parallel request registered the same identity after the lookup
    // above. That account is then the answer; otherwise it was the e-mail address that got taken.
    if (auto linked = accounts.FindByProvider(identity.subject)) return linked->id;
    throw ApiError(409, ErrorCode::EmailAlreadyInUse, "the e-mail address is already in use");
}

SessionGrant AuthService::Refresh(const std::string& refreshToken, const std::string& deviceId) {
    CheckDeviceId(deviceId);
    // Each refresh token is good for one refresh: the answer carries the next one.
    std::string next = Base64Url::Encode(RandomBytes(32));
    // One reading of the clock serves both the expiry test of the old token and the lifetime of
    // the next.
    std::int64_t now = NowSeconds();
    // The store sees digests only; the next token itself exists just in the answer below. An
    // unknown, expired or revoked token gives no account id.
    auto accountId = accounts.RotateRefreshToken(Digest(refreshToken), Digest(next), now,
                                                 now + settings.refreshLifetime.count(),
                                                 settings.refreshGrace.count());
    // A valid token whose account has gone is refused in the same way as an invalid one.
    auto account = accountId ? accounts.FindById(*accountId) : std::nullopt;
    if (!account)
        throw ApiError(401, ErrorCode::InvalidRefreshToken, "the refresh token is not valid");
    // The token alone names the account, so the account ban can't be checked before the rotation.
    CheckBans(account->id, deviceId);
    // The display name may be read from the tree: once is enough.
    std::string name = DisplayName(*account);
    auto issued = issuer.Issue(account->id, name);
    return {account->id, name, account->email, issued.token, issued.expiresAt, next};
}

void AuthService::SignOut(const std::string& refreshToken) {
    // Ends the whole family, so later tokens from the same sign-in stop working too.
    accounts.DeleteRefreshToken(Digest(refreshToken));
}

std::string AuthService::CreateRecordKey(const TreePath& path) {
    std::string key = Base64Url::Encode(RandomBytes(32));
    accounts.StoreRecordKey(path.Text(), Digest(key));
    // The only time the key is readable: the store keeps its digest, and making another key for
    // the path replaces this one.
    return key;
}

Account AuthService::CurrentUser(const RequestAuth& auth) {
    if (!auth.signedIn) throw ApiError(401, ErrorCode::Unauthenticated, "not signed in");
    auto account = accounts.FindById(auth.uid);
    if (!account) throw ApiError(401, ErrorCode::Unauthenticated, "the account no longer exists");
    // The account is a copy, so clearing the hash keeps it out of the answer without changing the
    // store.
    account->passwordHash.clear();
    account->displayName = DisplayName(*account);
    return *account;
}

RequestAuth AuthService::Authenticate(const std::string& header) const {
    // Only a missing header makes an anonymous caller. A credential that is present but wrong
    // throws, so a client with a bad token is told instead of silently losing its rights.
    if (header.empty()) return RequestAuth::Anonymous();
    if (header.starts_with("Bearer ")) {
        std::string token = header.substr(7);
        auto session = verifier.Verify(token, std::chrono::system_clock::now());
        if (session)
            return RequestAuth::Account(session->accountId, session->nickname,
                                        std::chrono::duration_cast<std::chrono::seconds>(
                                            session->expiresAt.time_since_epoch())
                                            .count());
        // Tell an expired token apart, so that clients know to refresh.
        auto claims = SignedToken::Open(token, issuer.PublicKey());
        // Open checks the signature again before the expiry is believed, so a forged token is
        // answered as invalid and doesn't send the client into a refresh.
        if (claims && claims->contains("exp") && (*claims)["exp"].is_number_integer() &&
            (*claims)["exp"].get<std::int64_t>() <= NowSeconds())
            throw ApiError(401, ErrorCode::TokenExpired, "the session token has expired");
        throw ApiError(401, ErrorCode::Unauthenticated, "the session token is not valid");
    }
    if (header.starts_with("Record ")) {
        if (auto path = accounts.FindRecordKey(Digest(header.substr(7))))
            return RequestAuth::RecordWriter(*path);
    }
    if (header.starts_with("Service ") && !serviceKeyHash.empty()) {
        std::string given = Digest(header.substr(8));
        // sodium_memcmp takes the same time wherever the first difference lies, but needs equal
        // lengths, hence the size test before it.
        if (given.size() == serviceKeyHash.size() &&
            sodium_memcmp(given.data(), serviceKeyHash.data(), given.size()) == 0)
            return RequestAuth::Service();
    }
    throw ApiError(401, ErrorCode::Unauthenticated, "the credential is not valid");
}

std::string AuthService::DisplayName(const Account& account) const {
    if (displayNameSource) {
        // A name from the source wins over the stored one; an empty answer falls back to the
        // account.
        std::string name = displayNameSource(account.id);
        if (!name.empty()) return name;
    }
    return account.displayName;
}

// Tests nothing itself: callers must have proved the identity and checked the bans before calling.
SessionGrant AuthService::Grant(const Account& account) {
    std::string refreshToken = Base64Url::Encode(RandomBytes(32));
    // A sign-in starts a family of refresh tokens, named after its first one.
    std::string hash = Digest(refreshToken);
    // The hash is passed twice, as the token's own key and as the family name that its successors
    // inherit.
    accounts.StoreRefreshToken(hash, account.id, hash,
                               NowSeconds() + settings.refreshLifetime.count());
    std::string name = DisplayName(account);
    // The token carries the same name as the answer, because it was looked up once for both.
    auto issued = issuer.Issue(account.id, name);
    return {account.id, name, account.email, issued.token, issued.expiresAt, refreshToken};
}

}  // namespace backend
