#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

// Secrets kept for this user only: one file per name in a folder of mode 0700, each file mode
// 0600, written whole (a crash leaves the old or the new value, never a mix). Kept apart from
// the ordinary preferences.
class ProtectedStorage {
public:
    explicit ProtectedStorage(std::filesystem::path folder);

    // Names are short and made of letters, digits, '-', '_' and '.', not starting with '.'.
    static bool IsValidName(std::string_view name);

    std::optional<std::string> Read(std::string_view name) const;
    bool Write(std::string_view name, std::string_view value);
    bool Erase(std::string_view name);

    const std::filesystem::path& Folder() const { return folder; }

    // The storage a world's game code uses; null until the program installs one.
    static void Use(World& world, std::shared_ptr<ProtectedStorage> storage);
    static ProtectedStorage* Of(World& world);

private:
    bool EnsureFolder() const;

    std::filesystem::path folder;
    mutable std::mutex mutex;
};

}  // namespace engine
