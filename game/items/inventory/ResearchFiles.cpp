/*
 * Keeps each account's researched ids as a JSON array in a file of its own, with a copy in memory.
 * Ids fills that copy from disk on first use, and AddIDFile changes it and writes the whole set
 * back. A file that cannot be understood is renamed and the account starts with an empty list, so
 * the next save does not overwrite the old content.
 */
#include "game/items/inventory/ResearchFiles.hpp"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/core/World.hpp"

namespace game {
namespace {

constexpr const char* kFileSuffix = "_researchData.json";

// Letters, digits, '-' and '_' pass; a dot or slash does not, so an id used unchanged as a file
// name cannot form a path. The unsigned char matters because isalnum is undefined for negative
// values.
bool PlainName(const std::string& id) {
    if (id.empty()) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

// Other ids are written as two hex digits per byte after "~": "a.b" becomes "~612e62". PlainName
// refuses "~", so an encoded name cannot collide with a plain one.
std::string FileStem(const std::string& ownerUID) {
    if (PlainName(ownerUID)) return ownerUID;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string stem = "~";
    for (unsigned char c : ownerUID) {
        stem += kHex[c >> 4];
        stem += kHex[c & 15];
    }
    return stem;
}

// Moves a file that cannot be read out of the way, so that the next save does not lose it.
void MoveAside(const std::filesystem::path& file, engine::Log& log) {
    std::filesystem::path aside = file;
    aside += ".unreadable";
    std::error_code error;
    // The error_code form does not throw on failure; the log then leaves out the new name.
    std::filesystem::rename(file, aside, error);
    log.Error("Research data " + file.string() + " cannot be read" +
              (error ? "" : "; moved to " + aside.string()));
}

}  // namespace

ResearchFiles& ResearchFiles::Of(engine::World& world) {
    return world.Statics<ResearchFiles>();
}

std::filesystem::path ResearchFiles::GetUserFilePath(const std::string& ownerUID) const {
    return folder / (FileStem(ownerUID) + kFileSuffix);
}

std::vector<int> ResearchFiles::LoadUserResearchData(const std::string& ownerUID,
                                                     engine::Log& log) const {
    const std::filesystem::path file = GetUserFilePath(ownerUID);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        log.Info("No research data found for " + engine::Log::PeerText(ownerUID) +
                 ". Creating new list.");
        return {};
    }
    const std::optional<std::string> text = engine::ReadFileText(file);
    // A blank file counts as an empty list and stays where it is.
    if (text && text->find_first_not_of(" \t\r\n") == std::string::npos) return {};
    std::vector<int> ids;
    // Parsing without exceptions yields a discarded value for malformed text, the same value used
    // when the file could not be read. Neither is an array, so both lead to MoveAside.
    const nlohmann::json content = text ? nlohmann::json::parse(*text, nullptr, false)
                                        : nlohmann::json(nlohmann::json::value_t::discarded);
    bool readable = content.is_array();
    for (const nlohmann::json& id : readable ? content : nlohmann::json::array()) {
        // Comparing the two widths catches numbers that int would cut: 4294967297 would become 1.
        // One bad entry rejects the whole file, including ids already collected.
        if (!id.is_number_integer() || id.get<long long>() != id.get<int>()) {
            readable = false;
            break;
        }
        ids.push_back(id.get<int>());
    }
    if (readable) return ids;
    MoveAside(file, log);
    return {};
}

bool ResearchFiles::SaveUserResearchData(const std::filesystem::path& filePath,
                                         const std::vector<int>& researchData,
                                         engine::Log& log) const {
    std::error_code error;
    // A failure here is not tested on its own; opening the temporary file then fails and is
    // reported below.
    std::filesystem::create_directories(filePath.parent_path(), error);
    std::filesystem::path temporary = filePath;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << nlohmann::json(researchData).dump(2) << '\n';
        // Buffered output may fail only when it is flushed, so the stream is tested after this.
        out.flush();
        if (!out) {
            log.Error("Research data could not be written to " + filePath.string());
            return false;
        }
    }
    // The block above has closed the stream by now. Until this rename succeeds, the previous file
    // stays untouched under its final name.
    std::filesystem::rename(temporary, filePath, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        log.Error("Research data could not be written to " + filePath.string());
        return false;
    }
    log.Info("Research data saved to " + filePath.string() + ".");
    return true;
}

// Reads the disk once per account; later calls answer from memory. The set sorts and drops
// duplicates, so a file with 7, 3, 7 gives 3, 7.
const std::set<int>& ResearchFiles::Ids(const std::string& ownerUID, engine::Log& log) {
    auto found = accounts.find(ownerUID);
    if (found == accounts.end()) {
        const std::vector<int> ids = LoadUserResearchData(ownerUID, log);
        found = accounts.emplace(ownerUID, std::set<int>(ids.begin(), ids.end())).first;
    }
    return found->second;
}

void ResearchFiles::AddIDFile(const std::string& ownerUID, int id, engine::Log& log) {
    // Loads the account before the set is changed. If the file holds 3 and 7, adding 5 writes 3,
    // 5, 7; without this call the set would start empty and the save would keep 5 alone.
    Ids(ownerUID, log);
    std::set<int>& ids = accounts[ownerUID];
    // An id that is already known causes no write.
    if (!ids.insert(id).second) return;
    SaveUserResearchData(GetUserFilePath(ownerUID), std::vector<int>(ids.begin(), ids.end()), log);
}

}  // namespace game
