/*
 * Keeps a sorted map of int, float and string values in memory and moves it to and from one JSON
 * object. The constructor fills the map through Load, the getters and setters touch only the map,
 * and Save turns it back into text and hands it to WriteWholeFile. The kind of a value is carried
 * by the JSON itself, so a float must be written as one to come back as one. Use and Of share one
 * slot per world that holds the installed store.
 */
#include "engine/platform/Preferences.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/WholeFileWrite.hpp"

namespace engine {

namespace {
// The slot looked up by type in the world's statics; it shares ownership, so the store lives at
// least as long as it stays installed.
struct InstalledPreferences {
    std::shared_ptr<Preferences> preferences;
};
}  // namespace

Preferences::Preferences(std::filesystem::path file, Log& log) : file(std::move(file)), log(log) {
    Load();
}

void Preferences::Load() {
    std::error_code error;
    // Only a clear "not there" returns silently; when the check itself fails, the read below is
    // tried and ends in the warning.
    if (!std::filesystem::exists(file, error) && !error) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || document.is_discarded() || !document.is_object()) {
        log.Warning("Preferences file " + file.string() + " is unreadable; starting empty");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            // Read as 64 bits first so the range can be tested before narrowing: 3000000000 is
            // dropped rather than wrapped to a negative int.
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max())
                values.emplace(key, static_cast<int>(number));
        } else if (value.is_number_float()) {
            auto number = static_cast<float>(value.get<double>());
            // A double beyond float's range, such as 1e300, would become infinite, which SetFloat
            // also refuses.
            if (std::isfinite(number)) values.emplace(key, number);
        }
    }
}

template <class T>
const T* Preferences::Find(std::string_view key) const {
    auto found = values.find(key);
    // get_if gives null when the key holds another kind, so the getters fall back without
    // converting: GetFloat on a stored int 3 returns the fallback.
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

bool Preferences::HasKey(std::string_view key) const {
    return values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    // Found first and erased by iterator, which lets the lookup use the view without building a
    // string; an absent key is no error.
    if (auto found = values.find(key); found != values.end()) values.erase(found);
}

void Preferences::SetInt(std::string_view key, int value) {
    values.insert_or_assign(std::string(key), value);
}

bool Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no form for infinity or NaN; the library would write null, and Load would skip the
    // entry.
    if (!std::isfinite(value)) return false;
    values.insert_or_assign(std::string(key), value);
    return true;
}

void Preferences::SetString(std::string_view key, std::string value) {
    values.insert_or_assign(std::string(key), std::move(value));
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : fallback;
}

bool Preferences::Save() {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values)
        std::visit([&document, &key](const auto& held) { document[key] = held; }, value);
    std::string text = document.dump(2) + "\n";

    std::error_code error;
    // The error is not examined here: if the folder is still missing, the write below fails and
    // reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    auto temporary = file;
    temporary += ".tmp";
    const bool ok = WriteWholeFile(file, temporary, text, 0644);
    if (!ok) log.Warning("Preferences could not be saved to " + file.string());
    return ok;
}

void Preferences::Use(World& world, std::shared_ptr<Preferences> preferences) {
    world.Statics<InstalledPreferences>().preferences = std::move(preferences);
}

Preferences* Preferences::Of(World& world) {
    return world.Statics<InstalledPreferences>().preferences.get();
}

}  // namespace engine
