#pragma once

#include <httplib.h>

#include <memory>
#include <thread>

#include "backend/service/AuthService.hpp"
#include "backend/service/HttpApi.hpp"
#include "backend/service/ListenerHub.hpp"
#include "backend/service/OperationRegistry.hpp"
#include "backend/service/ServiceConfig.hpp"
#include "backend/service/SessionIssuer.hpp"
#include "backend/service/SqliteAccountStore.hpp"
#include "backend/service/SqliteStorage.hpp"
#include "backend/service/TreeService.hpp"

namespace backend {

// The whole service: storage, rules, tree, listeners, accounts, operations and the HTTP server.
class BackendService {
public:
    static constexpr const char* kDatabaseFile = "backend.sqlite3";
    static constexpr int kListenBacklog = 1024;

    // Throws std::runtime_error when the configuration cannot be served (bad rules, keys, folder).
    explicit BackendService(ServiceConfig config);
    ~BackendService();

    OperationRegistry& Operations() { return operations; }

    // Operator tasks, run on the data folder without serving.
    // Writes `value` at `path` with full access, in one transaction.
    void SetValue(const TreePath& path, const Json& value);
    TreeSnapshot GetValue(const TreePath& path);
    std::optional<Account> FindAccount(const std::string& email);
    // The new account's id.
    std::string CreateAccount(const std::string& email, const std::string& password);
    // A new key that writes `path` alone (see AuthService::CreateRecordKey).
    std::string CreateRecordKey(const TreePath& path) { return auth->CreateRecordKey(path); }

    // Binds and starts serving on a thread of its own; answers the bound port.
    int Start();
    void Stop();

private:
    ServiceConfig config;
    std::unique_ptr<SqliteStorage> storage;
    std::unique_ptr<SqliteAccountStore> accounts;
    std::unique_ptr<TreeService> tree;
    std::unique_ptr<ListenerHub> hub;
    std::unique_ptr<SessionIssuer> issuer;
    std::unique_ptr<AuthService> auth;
    OperationRegistry operations;
    std::unique_ptr<HttpApi> api;
    std::unique_ptr<httplib::Server> server;
    int listeningSocket = -1;
    std::thread serving;
};

}  // namespace backend
