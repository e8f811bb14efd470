#pragma once

#include <string>

namespace game {

// One entry of the server list, with the values as read from its backend record.
struct ServerInfo {
    ServerInfo(std::string serverName, std::string serverOnline, std::string serverIP,
               std::string serverPort, std::string maxOnline, bool maintenance)
        : ServerName(std::move(serverName)),
          ServerOnline(std::move(serverOnline)),
          ServerIP(std::move(serverIP)),
          ServerPort(std::move(serverPort)),
          MaxOnline(std::move(maxOnline)),
          Maintenance(maintenance) {}

    std::string ServerName;
    std::string ServerOnline;
    std::string ServerIP;
    std::string ServerPort;
    std::string MaxOnline;
    bool Maintenance = false;
};

}  // namespace game
