#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Log;
class World;
}  // namespace engine

namespace game {

// The server's research lists, one file per account in the persistent data folder, and the
// set of each account read so far: a file is read once per account and every later check is
// answered from memory, so the set outlives the account's characters.
class ResearchFiles {
public:
    static ResearchFiles& Of(engine::World& world);

    std::filesystem::path folder;  // the persistent data folder

    // The account's file; an account id outside letters, digits, '-' and '_' is written as
    // "~" and the hex of its bytes, so no id names another folder or another account's file.
    std::filesystem::path GetUserFilePath(const std::string& ownerUID) const;
    // The ids in the account's file. A missing file, or one that reads as nothing, is an
    // empty list; a file that cannot be read as a list of ids is moved aside and logged.
    std::vector<int> LoadUserResearchData(const std::string& ownerUID, engine::Log& log) const;
    // Writes a temporary file and renames it over the old one, so a failed write keeps it.
    bool SaveUserResearchData(const std::filesystem::path& filePath,
                              const std::vector<int>& researchData, engine::Log& log) const;

    // The account's set, read from its file the first time it is asked for.
    const std::set<int>& Ids(const std::string& ownerUID, engine::Log& log);
    // Adds an id to the account's set and, when the file lacks it, to the file.
    void AddIDFile(const std::string& ownerUID, int id, engine::Log& log);

private:
    std::map<std::string, std::set<int>> accounts;
};

}  // namespace game
