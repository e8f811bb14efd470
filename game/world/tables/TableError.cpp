/*
 * Composes the text of what() from a list of faults and keeps the list itself for callers that
 * want the parts.
 */
#include "game/world/tables/TableError.hpp"

#include <utility>

namespace game {

namespace {
// Empty parts are left out: file items.json, entry 3 and no field give "items.json: entry 3: " and
// then the detail.
std::string Compose(const TableError::Fault& fault) {
    std::string text = fault.file;
    if (!fault.entry.empty()) text += ": entry " + fault.entry;
    if (!fault.field.empty()) text += ": field \"" + fault.field + "\"";
    return text + ": " + fault.detail;
}

std::string Compose(const std::vector<TableError::Fault>& faults) {
    if (faults.size() == 1) return Compose(faults.front());
    std::string text = std::to_string(faults.size()) + " faults in the content tables:";
    for (const TableError::Fault& fault : faults) text += "\n  " + Compose(fault);
    return text;
}
}  // namespace

TableError::TableError(std::string file, std::string entry, std::string field,
                       const std::string& detail)
    : TableError(
          std::vector<Fault>{{std::move(file), std::move(entry), std::move(field), detail}}) {}

// The base class is initialised before the member, so Compose reads the list before it is moved
// away.
TableError::TableError(std::vector<Fault> faults)
    : std::runtime_error(Compose(faults)), faults(std::move(faults)) {}

}  // namespace game
