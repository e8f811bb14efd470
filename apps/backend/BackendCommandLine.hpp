#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "apps/backend/AdminCommand.hpp"
#include "backend/service/ServiceConfig.hpp"

// farhollow-backend's command line: every ServiceConfig option, --config FILE, and the admin
// tasks.
class BackendCommandLine {
public:
    BackendCommandLine();

    // As engine::CommandLine::Parse.
    std::optional<int> Parse(int argc, const char* const* argv);
    // The settings: the config file's first, then the command line's over them. Throws
    // std::runtime_error naming a bad option or value.
    backend::ServiceConfig Config() const;
    const AdminCommand& Admin() const { return admin; }

private:
    CLI::App app{"Accounts and the realtime JSON tree over HTTP.", "farhollow-backend"};
    std::string configFile;
    std::map<std::string, std::string> values;  // by option name, as written
    std::vector<std::pair<std::string, const CLI::Option*>> declared;
    AdminCommand admin{app};
};
