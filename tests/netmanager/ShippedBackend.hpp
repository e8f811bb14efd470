/*
 * Starts one backend with the game's own rules and keeps two clients for it: an administrator
 * signed in with an account made on the command line, and a service client that shows a key.
 * Shipped hands out the same instance to every caller, so records, bans and the state of
 * adminWorld carry over from one test to the next.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/ProtectedStorage.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/netmanager/SharedBackend.hpp"

namespace netmanager_test {

// A backend with the shipped rules, as the game's start-up runs it (sessions name the profile's
// nickname), with an administrator signed in and a reader with the service credential.
struct ShippedBackendFixture {
    static constexpr const char* kServiceKey = "a-service-key-for-sign-in-tests-0123456789";

    // The order counts: the account and the key file have to be on disk before the process that
    // uses them starts, and the sign-in needs its port.
    ShippedBackendFixture() {
        Admin(data, "dev-account ops --role Admin --protected " + (folder.Path() / "ops").string());
        std::ofstream(folder.Path() / "service.key") << kServiceKey << "\n";
        auto options = BackendProcess::TestOptions();
        options.insert(options.end(),
                       {"--display-name-path", "users/{uid}/nickname", "--service-key-file",
                        (folder.Path() / "service.key").string()});
        process = std::make_unique<BackendProcess>(data, GameRules(), options);
        auto stored = engine::ProtectedStorage(folder.Path() / "ops").Read("dev-account-ops");
        // A missing entry becomes an empty object, so the failure shows as a refused sign-in and
        // not as a parse error.
        auto credentials = nlohmann::json::parse(stored.value_or("{}"));
        admin = MakeClient(adminWorld, process->Port());
        Await<backend::BackendUser>(adminWorld, [&](auto done) {
            admin->SignIn(credentials.value("email", ""), credentials.value("password", ""), {},
                          done);
        });
        backend::BackendClientOptions serviceOptions;
        serviceOptions.port = process->Port();
        serviceOptions.credential = std::string("Service ") + kServiceKey;
        service = std::make_unique<backend::BackendClient>(adminWorld, serviceOptions);
    }

    // Members are destroyed in reverse order: both clients before their world, then the process,
    // and the folder that holds its data last.
    TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::unique_ptr<BackendProcess> process;
    engine::World adminWorld{engine::World::Role::Client, {.logEcho = false}};
    std::unique_ptr<backend::BackendClient> admin;
    std::unique_ptr<backend::BackendClient> service;
};

// One for the whole test program, started on first use.
inline ShippedBackendFixture& Shipped() {
    static ShippedBackendFixture shared;
    return shared;
}

}  // namespace netmanager_test
