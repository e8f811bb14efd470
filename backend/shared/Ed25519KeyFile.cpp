/*
 * Stores and loads Ed25519 keys as one line of base64url text. The public and secret variants
 * differ only in key length and file mode, and share one reading and one writing template or
 * function.
 */
#include "backend/shared/Ed25519KeyFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "backend/shared/Base64Url.hpp"
#include "backend/shared/ReadFirstLine.hpp"

namespace backend {

namespace {
// The decoded length must be exactly N, so a public key file offered as a secret key gives none:
// 43 characters decode to 32 bytes, not 64.
template <std::size_t N>
std::optional<std::array<unsigned char, N>> ReadKey(const std::filesystem::path& file) {
    auto line = ReadFirstLine(file);
    if (!line) return std::nullopt;
    auto bytes = Base64Url::Decode(*line);
    if (!bytes || bytes->size() != N) return std::nullopt;
    std::array<unsigned char, N> key{};
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

bool WriteKey(const std::filesystem::path& file, std::string_view bytes, mode_t mode) {
    std::string text = Base64Url::Encode(bytes) + "\n";
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // The mode given to open counts only for a new file and is cut by the umask, so fchmod sets it
    // before the key bytes are written. A short write counts as failure.
    bool ok = ::fchmod(fd, mode) == 0 &&
              ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when an earlier
    // step failed.
    return (::close(fd) == 0) && ok;
}
}  // namespace

std::optional<Ed25519PublicKey> Ed25519KeyFile::ReadPublic(const std::filesystem::path& file) {
    return ReadKey<32>(file);
}

std::optional<Ed25519SecretKey> Ed25519KeyFile::ReadSecret(const std::filesystem::path& file) {
    return ReadKey<64>(file);
}

bool Ed25519KeyFile::WritePublic(const std::filesystem::path& file, const Ed25519PublicKey& key) {
    return WriteKey(file, {reinterpret_cast<const char*>(key.data()), key.size()}, 0644);
}

bool Ed25519KeyFile::WriteSecret(const std::filesystem::path& file, const Ed25519SecretKey& key) {
    return WriteKey(file, {reinterpret_cast<const char*>(key.data()), key.size()}, 0600);
}

}  // namespace backend
