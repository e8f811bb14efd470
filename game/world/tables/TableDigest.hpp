#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <sodium.h>
#include <nlohmann/json.hpp>

namespace game {

// SHA-256 over the canonical form of parsed tables (compact JSON, keys sorted), so that two
// copies of the same content hash alike however their files are laid out.
class TableDigest {
public:
    TableDigest();
    void Add(std::string_view file, const nlohmann::json& table);
    std::array<std::uint8_t, 32> Finish();

private:
    void Update(std::string_view bytes);

    crypto_hash_sha256_state state;
};

}  // namespace game
