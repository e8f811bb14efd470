/*
 * Keeps records and presence bytes as parallel arrays of equal length through every change, with a
 * flag that tells an empty list from no list. An absent element still occupies a default record,
 * so one index serves both arrays.
 */
#include "game/core/SlotDataList.hpp"

namespace game {

SlotDataList::SlotDataList(std::span<const SlotData> records)
    : records(records.begin(), records.end()), present(records.size(), 1), hasList(true) {}

SlotDataList::SlotDataList(std::initializer_list<std::optional<SlotData>> elements)
    : hasList(true) {
    for (const std::optional<SlotData>& element : elements) {
        if (element)
            Add(*element);
        else
            AddNoRecord();
    }
}

void SlotDataList::SetNoList() {
    records.clear();
    present.clear();
    hasList = false;
}

void SlotDataList::Resize(std::size_t count) {
    records.resize(count);
    // Growing from 2 to 4 sets bytes 2 and 3 to 0 and leaves bytes 0 and 1.
    present.resize(count, 0);
    hasList = true;
}

void SlotDataList::Add(const SlotData& record) {
    records.push_back(record);
    present.push_back(1);
    hasList = true;
}

void SlotDataList::AddNoRecord() {
    records.emplace_back();
    present.push_back(0);
    hasList = true;
}

}  // namespace game
