#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

// Server: one player's streamed set, the world objects already sent to that player's client, by
// object id (ids are never reused in a world). It dies with its player object.
class StreamedSet {
public:
    using Entries = std::unordered_map<std::uint64_t, engine::Ref<engine::GameObject>>;

    bool Contains(const engine::GameObject& object) const { return entries.contains(object.Id()); }
    void Add(engine::GameObject& object) { entries.emplace(object.Id(), &object); }
    // Whether the object was in the set.
    bool Remove(const engine::GameObject& object) { return entries.erase(object.Id()) != 0; }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    Entries::const_iterator begin() const { return entries.begin(); }
    Entries::const_iterator end() const { return entries.end(); }

private:
    Entries entries;
};

}  // namespace game
