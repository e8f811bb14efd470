/*
 * Puts the whole service together from its configuration, starts and stops its HTTP server, and
 * runs operator tasks on the same data without serving. The constructor builds storage first, then
 * the tree and accounts, then sign-in, operations and the HTTP API, since later objects are built
 * on references to earlier ones. A setting that cannot be used throws there, before a port is
 * bound. Start binds and hands the server loop to a thread of its own; Stop ends that loop and
 * joins the thread, and the destructor calls it too.
 */
#include "backend/service/BackendService.hpp"

#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "backend/service/AdvertOperations.hpp"
#include "backend/service/DonationOperations.hpp"
#include "backend/service/HttpServer.hpp"
#include "backend/service/ProfileOperations.hpp"
#include "backend/service/ShopOperations.hpp"
#include "backend/service/TestOperations.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "backend/shared/ProviderKeySet.hpp"
#include "backend/shared/ReadFirstLine.hpp"

namespace backend {

namespace {
// The length is counted in bytes after reading the first line alone: 31 throws, 32 passes. A bad
// key file therefore stops construction instead of leaving the service without its key.
std::string ReadServiceKey(const std::filesystem::path& file) {
    auto key = ReadFirstLine(file);
    if (!key) throw std::runtime_error("cannot read service key file " + file.string());
    if (key->size() < 32)
        throw std::runtime_error("the service key must be at least 32 characters");
    return *key;
}
}  // namespace

BackendService::BackendService(ServiceConfig configuration) : config(std::move(configuration)) {
    std::filesystem::create_directories(config.dataFolder);
    ::chmod(config.dataFolder.c_str(), 0700);
    auto databaseFile = config.dataFolder / kDatabaseFile;
    // The tree's values and the accounts share one SQLite file, each through an object of its own.
    storage = std::make_unique<SqliteStorage>(databaseFile);
    accounts = std::make_unique<SqliteAccountStore>(databaseFile);
    // With no rules file the tree falls back to denying, so a forgotten option closes the data
    // rather than opening it.
    auto rules = config.rulesFile.empty() ? Rules::DenyAll() : Rules::Load(config.rulesFile);
    tree = std::make_unique<TreeService>(*storage, rules);
    ListenerHub::Limits limits;
    // Multiplying before dividing keeps the rounding small: 10 threads allow 7 listeners, 64 allow
    // 48. The server's pool has exactly `threads` workers, so the rest stay free for ordinary
    // requests.
    limits.total = static_cast<std::size_t>(config.threads) * 3 / 4;
    limits.perAccount = static_cast<std::size_t>(config.listenersPerAccount);
    limits.perAddress = static_cast<std::size_t>(config.listenersPerAddress);
    hub = std::make_unique<ListenerHub>(*tree, limits);
    issuer = std::make_unique<SessionIssuer>(
        config.dataFolder, Ed25519SessionVerifier::kDefaultIssuer, config.sessionAudience,
        std::chrono::seconds(config.sessionLifetimeSeconds));
    // AuthService keeps references to the account store and the issuer, so both must exist before
    // it and outlive it; the order of the members sees to that.
    auth = std::make_unique<AuthService>(*accounts, *issuer, config.auth);
    if (!config.providerKeysFile.empty()) {
        auto keys = ProviderKeySet::Read(config.providerKeysFile);
        if (!keys)
            throw std::runtime_error("cannot read the provider's key set " +
                                     config.providerKeysFile.string());
        // A key set alone is not enough: the verifier is also given the issuer and audience to
        // expect, so leaving out either stops startup.
        if (config.providerIssuer.empty() || config.providerAudience.empty())
            throw std::runtime_error(
                "a provider key set needs --provider-issuer and --provider-audience");
        auth->SetProvider(std::make_unique<ProviderTokenVerifier>(
            std::move(*keys), config.providerIssuer, config.providerAudience));
    }
    if (!config.serviceKeyFile.empty()) auth->SetServiceKey(ReadServiceKey(config.serviceKeyFile));
    if (!config.displayNamePath.empty()) {
        auth->SetDisplayNameSource(
            [this, pattern = config.displayNamePath](const std::string& uid) {
                // The pattern is copied for each call and its first "{uid}", five characters long,
                // is replaced: "users/{uid}/name" with the id "a1" reads "users/a1/name". A
                // missing or non-text value gives an empty name, which means the account's own.
                std::string text = pattern;
                if (auto at = text.find("{uid}"); at != std::string::npos) text.replace(at, 5, uid);
                auto value = tree->Get(RequestAuth::Service(), TreePath::Parse(text)).value;
                return value.is_string() ? value.get<std::string>() : std::string();
            });
    }
    if (!config.defaultFriend.empty() && !TreePath::IsValidKey(config.defaultFriend))
        throw std::runtime_error("--default-friend is not a valid account id");
    ProfileOperations::Register(operations, config.defaultFriend);
    // Without a key file the key stays empty: the donation operation is still registered but
    // refuses its calls. A file that is named but cannot be read stops startup instead.
    std::optional<Ed25519PublicKey> storeKey;
    if (!config.storeKeyFile.empty()) {
        storeKey = Ed25519KeyFile::ReadPublic(config.storeKeyFile);
        if (!storeKey)
            throw std::runtime_error("cannot read the store key " + config.storeKeyFile.string());
    }
    DonationOperations::Register(operations, storeKey);
    AdvertOperations::Settings adverts{std::nullopt, config.rewardedUnit};
    if (!config.advertKeyFile.empty()) {
        adverts.networkKey = Ed25519KeyFile::ReadPublic(config.advertKeyFile);
        if (!adverts.networkKey)
            throw std::runtime_error("cannot read the advert key " + config.advertKeyFile.string());
    }
    AdvertOperations::Register(operations, adverts);
    ShopOperations::Register(operations);
    if (config.testOperations) TestOperations::Register(operations);
    // Both checks read the tree each time they are called, so a changed ban counts from the next
    // check without a restart. Only the boolean true bans; a missing value, 1 or "true" does not.
    auth->SetBanSource(
        {[this](const std::string& uid) {
             auto banned = tree->Get(RequestAuth::Service(), TreePath({"users", uid, "Banned"}));
             return banned.value == Json(true);
         },
         [this](const std::string& deviceId) {
             auto record =
                 tree->Get(RequestAuth::Service(), TreePath({"blocked_devices", deviceId})).value;
             // The object test must come first, because value() throws on any other kind of JSON,
             // including the null of a missing record.
             return record.is_object() && record.value("Blocked", Json()) == Json(true);
         }});
    api = std::make_unique<HttpApi>(*tree, *hub, *auth, operations);

    // Either path alone selects TLS, so a half-finished configuration does not quietly serve plain
    // HTTP.
    if (!config.tlsCert.empty() || !config.tlsKey.empty()) {
        auto tls =
            std::make_unique<httplib::SSLServer>(config.tlsCert.c_str(), config.tlsKey.c_str());
        if (!tls->is_valid()) throw std::runtime_error("cannot load the TLS certificate or key");
        server = std::move(tls);
    } else {
        auto plain = std::make_unique<HttpServer>();
        // The callback uses `api`, which is why the API is made before the server.
        plain->AnswerPlainReads([this](const std::string& authorization, const std::string& path,
                                       httplib::Response& response) {
            api->AnswerRead(authorization, path, response);
        });
        server = std::move(plain);
    }
    int threads = config.threads;
    // The server takes ownership of the pool returned here. The thread count is captured by value,
    // as the factory runs later, when listening begins.
    server->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    // The library listens with a backlog of 5; the socket is kept so that Start can widen it.
    server->set_socket_options([this](int socket) {
        // Setting this callback replaces the library's own socket options, so address reuse has to
        // be asked for here; without it a restart could fail to bind while old connections linger.
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listeningSocket = socket;
    });
    server->set_keep_alive_max_count(1000);
    // Kept connections: an answer must not wait for the peer's delayed acknowledgement.
    server->set_tcp_nodelay(true);
    // Idle connections go soon, so that stopping never waits long for them.
    server->set_keep_alive_timeout(1);
    api->Register(*server, config.maxBodyBytes);
}

BackendService::~BackendService() {
    Stop();
}

void BackendService::SetValue(const TreePath& path, const Json& value) {
    tree->RunTransaction([&](TreeTransaction& transaction) {
        // The transaction's callback must answer some JSON, and a plain write has nothing to
        // report.
        transaction.Set(path, value);
        return Json();
    });
}

TreeSnapshot BackendService::GetValue(const TreePath& path) {
    TreeSnapshot snapshot;
    tree->RunTransaction([&](TreeTransaction& transaction) {
        // The snapshot leaves through the captured variable, since the callback itself can return
        // only JSON.
        snapshot = transaction.Get(path);
        return Json();
    });
    return snapshot;
}

std::optional<Account> BackendService::FindAccount(const std::string& email) {
    return accounts->FindByEmail(email);
}

Json BackendService::Call(const std::string& operation, const std::string& uid, const Json& args) {
    const auto* found = operations.Find(operation);
    if (!found) throw std::runtime_error("no such operation: " + operation);
    // The operation runs as the account `uid`, not with full access, and all its reads and writes
    // share one transaction.
    return tree->RunTransaction([&](TreeTransaction& transaction) {
        return (*found)(RequestAuth::Account(uid), args, transaction);
    });
}

std::optional<Account> BackendService::FindAccountById(const std::string& uid) {
    return accounts->FindById(uid);
}

std::string BackendService::CreateAccount(const std::string& email, const std::string& password) {
    // Sign-ups are counted by address, and an operator's has no client, so the loopback address is
    // used. No device id is given.
    return auth->CreateAccount(email, password, "127.0.0.1").uid;
}

int BackendService::Start() {
    // Port 0 lets the system choose a free port, which is then the one returned; a failed bind
    // gives -1 in both cases.
    int port = config.port == 0
                   ? server->bind_to_any_port(config.host)
                   : (server->bind_to_port(config.host, config.port) ? config.port : -1);
    if (port < 0)
        throw std::runtime_error("cannot listen on " + config.host + ":" +
                                 std::to_string(config.port));
    // Many clients connecting at once must queue, not be dropped.
    if (listeningSocket >= 0) ::listen(listeningSocket, kListenBacklog);
    // listen_after_bind blocks until the server is stopped, hence the separate thread.
    serving = std::thread([this] { server->listen_after_bind(); });
    // A stop that comes before the server loop runs would be lost and the loop would never end.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void BackendService::Stop() {
    // The hub goes first: the server loop ends only when its workers have finished, so a request
    // still waiting for changes would hold up the join. After a join the thread is no longer
    // joinable, so a second Stop, such as the destructor's, passes over it.
    if (hub) hub->Shutdown();
    if (server) server->stop();
    if (serving.joinable()) serving.join();
}

}  // namespace backend
