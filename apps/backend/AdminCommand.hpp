#pragma once

#include <string>
#include <vector>

#include "backend/service/BackendService.hpp"

// Operator tasks on the backend's data folder, run instead of serving:
//   admin set-server NAME --ip ADDRESS --port PORT --max COUNT [--maintenance]
//       writes servers/NAME as the record writer does ("serverOnline" "0").
//   admin dev-account NAME --protected FOLDER [--role ROLE]
//       makes (or keeps) the development account NAME@dev.farhollow.local with a random password
//       kept in the client's protected storage under "dev-account-NAME", and its profile with
//       the role (default "Admin").
//   admin server-key NAME --out FILE
//       makes a new key that writes servers/NAME/serverOnline and nothing else (the game server
//       named NAME writes its own online count with it) and writes {"server": NAME, "key": KEY}
//       to FILE, owner-only; an earlier key for NAME stops working.
class AdminCommand {
public:
    explicit AdminCommand(backend::BackendService& service) : service(service) {}

    // 0 on success; otherwise prints the reason and answers 2.
    int Run(const std::vector<std::string>& arguments);

private:
    int SetServer(const std::vector<std::string>& arguments);
    int DevAccount(const std::vector<std::string>& arguments);
    int ServerKey(const std::vector<std::string>& arguments);

    backend::BackendService& service;
};
