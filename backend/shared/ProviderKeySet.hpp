#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "backend/shared/SignedToken.hpp"

namespace backend {

// An identity provider's public signing keys by key id, in the provider's published key-set
// form: {"keys": [{"kty": "OKP", "crv": "Ed25519", "kid": TEXT, "x": base64url}, ...]}. Entries
// of any other kind are skipped, so a set that also lists keys we cannot use still reads.
class ProviderKeySet {
public:
    static constexpr std::size_t kMaxKeyIdBytes = 128;

    static std::optional<ProviderKeySet> FromJson(const nlohmann::json& json);
    // Empty when the file cannot be read, is not a key set or holds no usable key.
    static std::optional<ProviderKeySet> Read(const std::filesystem::path& file);

    void Add(const std::string& keyId, const Ed25519PublicKey& key) { keys[keyId] = key; }
    const Ed25519PublicKey* Find(std::string_view keyId) const;
    bool Empty() const { return keys.empty(); }

    nlohmann::json ToJson() const;
    bool Write(const std::filesystem::path& file) const;

private:
    std::map<std::string, Ed25519PublicKey, std::less<>> keys;
};

}  // namespace backend
