#include "game/world/tables/TableError.hpp"

#include <utility>

namespace game {

namespace {
std::string Compose(const std::string& file, const std::string& entry, const std::string& field,
                    const std::string& detail) {
    std::string text = file;
    if (!entry.empty()) text += ": entry " + entry;
    if (!field.empty()) text += ": field \"" + field + "\"";
    return text + ": " + detail;
}
}  // namespace

TableError::TableError(std::string file, std::string entry, std::string field,
                       const std::string& detail)
    : std::runtime_error(Compose(file, entry, field, detail)),
      file(std::move(file)),
      entry(std::move(entry)),
      field(std::move(field)) {}

}  // namespace game
