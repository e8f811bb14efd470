#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "game/core/StreamSpawnCalls.hpp"

namespace game {

// Client: what a spawn call carries besides the asset key and the pose, each kind reading its own.
struct StreamedSpawnFlags {
    bool isOn = false;           // furnace
    bool haveCodeLock = false;   // door
    bool open = false;           // door
    std::int32_t amount = 0;     // world item
    std::string activeSkinName;  // world item
    bool onCoolDown = false;     // bush
};

// One kind of world object that world streaming sends to the players near it, registered next to
// the kind itself: which objects it is (by tag and physics layer), the asset key its record
// component carries, the spawn call that sends it and what a client's fresh copy shows of it. The
// kinds are tried in the streaming's row order; the first that matches decides.
struct StreamedKind {
    const char* name;
    bool (*matches)(std::string_view tag, int layer);
    // The asset key; null when the object lacks the record component (it is not streamed).
    const std::string* (*assetKey)(const engine::GameObject& object);
    // Null for a kind the networking layer shows itself: it only joins the streamed set.
    void (*spawn)(StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
                  std::uint32_t netId);
    // Client: shows the spawn call's flags on the freshly built copy; null when there are none.
    void (*showFlags)(engine::GameObject& copy, const StreamedSpawnFlags& flags);
};

// The `assetReferenceName` of the object's `Record` component.
template <class Record>
const std::string* AssetKeyOf(const engine::GameObject& object) {
    const Record* record = object.GetComponent<Record>();
    return record ? &record->assetReferenceName : nullptr;
}

}  // namespace game
