/*
 * Stores each value as a file named after it, with one mutex per object around the file work. A
 * name must pass IsValidName before it becomes part of a path, which is why Read, Write and Erase
 * all begin with that check. Write prepares the folder and then replaces the file through
 * WriteWholeFile, while Read and Erase leave the folder as it is.
 */
#include "engine/platform/ProtectedStorage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/World.hpp"
#include "engine/platform/WholeFileWrite.hpp"

namespace engine {

namespace {
constexpr std::size_t kMaxNameLength = 64;
// 1 << 20 is 1048576 bytes; Write and Read both hold to it, so whatever Write accepts can be read
// back.
constexpr std::size_t kMaxValueLength = 1 << 20;

struct InstalledStorage {
    std::shared_ptr<ProtectedStorage> storage;
};
}  // namespace

ProtectedStorage::ProtectedStorage(std::filesystem::path folder) : folder(std::move(folder)) {}

bool ProtectedStorage::IsValidName(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", and also keeps names apart from the temporary
    // files Write makes, which start with one.
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool ProtectedStorage::EnsureFolder() const {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    // Whatever made the folder, only its owner may list or enter it.
    return ::chmod(folder.c_str(), 0700) == 0;
}

// Gives nothing for a bad name, a file that cannot be opened, a read error or an oversized file;
// an empty file gives an empty string.
std::optional<std::string> ProtectedStorage::Read(std::string_view name) const {
    if (!IsValidName(name)) return std::nullopt;
    std::lock_guard lock(mutex);
    int fd = ::open((folder / std::string(name)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string value;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) break;
        // Tested before appending, so the value never grows past the limit whatever the file's
        // size.
        if (got < 0 || value.size() + static_cast<std::size_t>(got) > kMaxValueLength) {
            ok = false;
            break;
        }
        value.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return value;
}

bool ProtectedStorage::Write(std::string_view name, std::string_view value) {
    if (!IsValidName(name) || value.size() > kMaxValueLength) return false;
    // The temporary name is fixed per value ("token" uses ".token.tmp"), so two writers at once
    // would write into the same file.
    std::lock_guard lock(mutex);
    if (!EnsureFolder()) return false;
    auto target = folder / std::string(name);
    std::string temporaryName = ".";
    temporaryName.append(name).append(".tmp");
    auto temporary = folder / temporaryName;
    return WriteWholeFile(target, temporary, value, 0600);
}

bool ProtectedStorage::Erase(std::string_view name) {
    if (!IsValidName(name)) return false;
    std::lock_guard lock(mutex);
    // A file that is already absent counts as erased.
    return ::unlink((folder / std::string(name)).c_str()) == 0 || errno == ENOENT;
}

void ProtectedStorage::Use(World& world, std::shared_ptr<ProtectedStorage> storage) {
    world.Statics<InstalledStorage>().storage = std::move(storage);
}

ProtectedStorage* ProtectedStorage::Of(World& world) {
    return world.Statics<InstalledStorage>().storage.get();
}

}  // namespace engine
