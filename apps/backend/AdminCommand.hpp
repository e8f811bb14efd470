#pragma once

#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "backend/service/BackendService.hpp"

// Operator tasks on the backend's data folder, run instead of serving:
//   admin set-server NAME --ip ADDRESS --port PORT --max COUNT [--maintenance]
//       writes servers/NAME as the record writer does ("serverOnline" "0").
//   admin dev-account NAME --protected FOLDER [--role ROLE]
//       makes (or keeps) the development account NAME@dev.farhollow.local with a random password
//       kept in the client's protected storage under "dev-account-NAME", and its profile (made
//       as the account's own "profile.create" makes it, NAME its nickname) with the role
//       (default "Admin").
//   admin server-key NAME --out FILE
//       makes a new key that writes servers/NAME/serverOnline and nothing else (the game server
//       named NAME writes its own online count with it) and writes {"server": NAME, "key": KEY}
//       to FILE, owner-only; an earlier key for NAME stops working.
//   admin ban-account UID [--off]
//       sets the account's "Banned" true (false with --off): its sign-ins and refreshes are
//       refused, game servers refuse to bind it and a running client quits.
//   admin load-shop FILE
//       replaces the shop's entries ("shop") with those of FILE (see ShopFile).
class AdminCommand {
public:
    // Declares "admin" and its tasks on the program's command line.
    explicit AdminCommand(CLI::App& program);

    // The command line asked for a task.
    bool Chosen() const { return admin->parsed(); }
    // 0 on success; otherwise prints the reason and answers 2.
    int Run(backend::BackendService& service) const;

private:
    int SetServer(backend::BackendService& service) const;
    int DevAccount(backend::BackendService& service) const;
    int ServerKey(backend::BackendService& service) const;
    int BanAccount(backend::BackendService& service) const;
    int LoadShop(backend::BackendService& service) const;

    CLI::App* admin = nullptr;
    CLI::App* setServer = nullptr;
    CLI::App* devAccount = nullptr;
    CLI::App* serverKey = nullptr;
    CLI::App* banAccount = nullptr;
    CLI::App* loadShop = nullptr;
    std::string name;
    std::string ip;
    std::string port;
    std::string max;
    bool maintenance = false;
    std::filesystem::path protectedFolder;
    std::string role = "Admin";
    std::filesystem::path out;
    std::filesystem::path shopFile;
    std::string accountId;
    bool off = false;
};
