/*
 * Writes data to a temporary file and renames it over the target once every earlier step has
 * succeeded.
 */
#include "engine/platform/WholeFileWrite.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {
// One write may take only part of the data, so the rest is tried again until none is left.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
}  // namespace

bool WriteWholeFile(const std::filesystem::path& target, const std::filesystem::path& temporary,
                    std::string_view data, mode_t mode) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return false;
    // The mode given to open is cut by the umask and ignored for a leftover file, so it is set
    // again.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    // Close comes first in the expression so that it runs even after a failure.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace engine
