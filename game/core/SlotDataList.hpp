#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "game/core/SlotData.hpp"

namespace game {

// A slot list as remote calls carry it: no list at all, or a list whose elements are each a
// record or no record. The records lie side by side in one array, so a whole container is one
// allocation, and reading into a kept list writes over its records and their texts in place.
class SlotDataList {
public:
    // No list.
    SlotDataList() = default;
    // A list holding a copy of each of `records`.
    explicit SlotDataList(std::span<const SlotData> records);
    // A list of these elements; std::nullopt is no record. (`SlotDataList{}` is no list; an
    // empty list is built from no records.)
    SlotDataList(std::initializer_list<std::optional<SlotData>> elements);

    bool HasList() const { return hasList; }
    // Elements in the list; 0 when there is no list.
    std::size_t Size() const { return records.size(); }
    // The record at `index`; null for no record, past the end or without a list.
    const SlotData* At(std::size_t index) const {
        return index < present.size() && present[index] ? &records[index] : nullptr;
    }

    // Makes this no list, keeping its storage for a later read.
    void SetNoList();
    // Makes this a list of `count` elements; those it held keep their records, new ones are
    // no record.
    void Resize(std::size_t count);
    // Appends an element, making this a list if it was none.
    void Add(const SlotData& record);
    void AddNoRecord();

    // The records side by side, absent ones included, with one presence byte each (1 for a
    // record): for codecs that walk the whole list.
    std::span<const SlotData> Records() const { return records; }
    std::span<SlotData> Records() { return records; }
    std::span<const std::uint8_t> Presence() const { return present; }
    std::span<std::uint8_t> Presence() { return present; }

private:
    std::vector<SlotData> records;
    std::vector<std::uint8_t> present;
    bool hasList = false;
};

}  // namespace game
