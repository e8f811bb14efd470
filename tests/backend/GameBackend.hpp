#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ReadFileText.hpp"

// The rules the game ships.
inline nlohmann::json GameRules() {
    auto text = engine::ReadFileText(std::string(FH_SOURCE_DIR) + "/data/backend/rules.json");
    return nlohmann::json::parse(text.value_or(""));
}

// Runs an operator task of the real program on `data`; answers its exit status.
inline int Admin(const std::filesystem::path& data, const std::string& task) {
    const std::string command = std::string(FH_BACKEND_BINARY) + " --data " + data.string() +
                                " admin " + task + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
