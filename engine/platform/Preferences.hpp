#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;
class World;

// The player's ordinary settings: typed values by key, kept in one JSON file. Nothing secret
// belongs here (secrets go to ProtectedStorage). Changes stay in memory until `Save`, which
// replaces the file whole, so a crash leaves the old or the new file, never a mix.
class Preferences {
public:
    // Reads `file`; a missing file is an empty store, and so is an unreadable or malformed one
    // (with one warning in `log`). Entries of the wrong kind are skipped.
    Preferences(std::filesystem::path file, Log& log);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    void SetInt(std::string_view key, int value);
    // False (nothing stored) for an infinite or not-a-number value.
    bool SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);

    // The stored value, or `fallback` when the key is absent or holds another kind.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string fallback = {}) const;

    // False (with a warning) when the file could not be written.
    bool Save();

    // The store a world's game code uses; null until the program installs one.
    static void Use(World& world, std::shared_ptr<Preferences> preferences);
    static Preferences* Of(World& world);

private:
    using Value = std::variant<int, float, std::string>;
    template <class T>
    const T* Find(std::string_view key) const;
    void Load();

    std::filesystem::path file;
    Log& log;
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace engine
