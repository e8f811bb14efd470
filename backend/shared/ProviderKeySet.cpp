/*
 * Converts between a provider's JSON key set and a map from key id to Ed25519 key. Read parses a
 * file and hands it to FromJson, Write saves what ToJson builds, and Find looks up the key for a
 * token's key id.
 */
#include "backend/shared/ProviderKeySet.hpp"

#include <algorithm>
#include <fstream>

#include <sstream>

#include "backend/shared/Base64Url.hpp"

namespace backend {

std::optional<ProviderKeySet> ProviderKeySet::FromJson(const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array())
        return std::nullopt;
    ProviderKeySet set;
    for (const auto& entry : json["keys"]) {
        // The null default makes a missing "kty" or "crv" compare unequal, so the entry is skipped
        // without an exception.
        if (!entry.is_object() || entry.value("kty", nlohmann::json()) != "OKP" ||
            entry.value("crv", nlohmann::json()) != "Ed25519" || !entry.contains("kid") ||
            !entry["kid"].is_string() || !entry.contains("x") || !entry["x"].is_string())
            continue;
        const std::string& keyId = entry["kid"].get_ref<const std::string&>();
        auto bytes = Base64Url::Decode(entry["x"].get_ref<const std::string&>());
        if (keyId.empty() || keyId.size() > kMaxKeyIdBytes || !bytes || bytes->size() != 32)
            continue;
        Ed25519PublicKey key{};
        std::copy(bytes->begin(), bytes->end(), key.begin());
        // When a key id appears twice, the later usable entry replaces the earlier one.
        set.Add(keyId, key);
    }
    if (set.Empty()) return std::nullopt;
    return set;
}

std::optional<ProviderKeySet> ProviderKeySet::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON parses to a discarded value, which is not an object, so
    // FromJson answers none.
    return FromJson(nlohmann::json::parse(text.str(), nullptr, false));
}

// The pointer leads into this set's map, so it must not outlive the set; null means the id is
// unknown.
const Ed25519PublicKey* ProviderKeySet::Find(std::string_view keyId) const {
    auto found = keys.find(keyId);
    return found == keys.end() ? nullptr : &found->second;
}

nlohmann::json ProviderKeySet::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [keyId, key] : keys)
        list.push_back(
            {{"kty", "OKP"},
             {"crv", "Ed25519"},
             {"kid", keyId},
             {"use", "sig"},
             {"alg", "EdDSA"},
             {"x", Base64Url::Encode({reinterpret_cast<const char*>(key.data()), key.size()})}});
    return {{"keys", list}};
}

bool ProviderKeySet::Write(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::trunc);
    out << ToJson().dump(1) << "\n";
    // Flushing first brings out errors of buffered writes before the stream state is tested.
    return static_cast<bool>(out.flush());
}

}  // namespace backend
