#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "game/core/StreamSpawnCalls.hpp"

namespace game {

// One kind of world object that world streaming sends to the players near it, registered next to
// the kind itself: which objects it is (by tag and physics layer), the asset key its record
// component carries, and the spawn call that sends it. The kinds are tried in the streaming's row
// order; the first that matches decides.
struct StreamedKind {
    const char* name;
    bool (*matches)(std::string_view tag, int layer);
    // The asset key; null when the object lacks the record component (it is not streamed).
    const std::string* (*assetKey)(const engine::GameObject& object);
    // Null for a kind the networking layer shows itself: it only joins the streamed set.
    void (*spawn)(StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
                  std::uint32_t netId);
};

// The `assetReferenceName` of the object's `Record` component.
template <class Record>
const std::string* AssetKeyOf(const engine::GameObject& object) {
    const Record* record = object.GetComponent<Record>();
    return record ? &record->assetReferenceName : nullptr;
}

}  // namespace game
