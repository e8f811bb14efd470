/*
 * Feeds each table's name and compact dump into one running SHA-256 state, so the order of the Add
 * calls changes the result, and Finish ends the digest after the last of them.
 */
#include "game/world/tables/TableDigest.hpp"

#include <stdexcept>
#include <string>

namespace game {

TableDigest::TableDigest() {
    // sodium_init returns 1 when the library is already initialised, so a second digest passes;
    // only a negative value means failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    crypto_hash_sha256_init(&state);
}

void TableDigest::Update(std::string_view bytes) {
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()),
                              bytes.size());
}

void TableDigest::Add(std::string_view file, const nlohmann::json& table) {
    // The file name and a separator keep the boundary between tables in the hash.
    Update(file);
    Update(std::string_view("\n", 1));
    Update(table.dump());
    Update(std::string_view("\n", 1));
}

std::array<std::uint8_t, 32> TableDigest::Finish() {
    std::array<std::uint8_t, 32> hash{};
    crypto_hash_sha256_final(&state, hash.data());
    return hash;
}

}  // namespace game
