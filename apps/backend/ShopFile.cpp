/*
 * Parses and checks the whole shop document before handing it back unchanged, so that the caller
 * gets every entry or an exception.
 */
#include "apps/backend/ShopFile.hpp"

#include <set>
#include <stdexcept>

#include "backend/service/ShopOperations.hpp"
#include "backend/service/TreePath.hpp"
#include "engine/core/ReadFileText.hpp"

backend::Json ShopFile::Read(const std::filesystem::path& file) {
    auto text = engine::ReadFileText(file);
    if (!text) throw std::invalid_argument("cannot read " + file.string());
    // With exceptions off, malformed JSON gives a discarded value, which the object test below
    // refuses too.
    auto document = backend::Json::parse(*text, nullptr, false);
    if (!document.is_object()) throw std::invalid_argument(file.string() + " is not an object");
    std::set<std::string> names;
    for (const auto& [key, record] : document.items()) {
        auto entry = backend::ShopOperations::ReadEntry(record);
        if (!backend::TreePath::IsValidKey(key) || !entry)
            throw std::invalid_argument(file.string() + ": entry '" + key + "' is not valid");
        // Keys "a" and "b" that both sell the skin "fox" stop the load at the second one.
        if (!names.insert(entry->skinName).second)
            throw std::invalid_argument(file.string() + ": skin '" + entry->skinName +
                                        "' is sold twice");
    }
    return document;
}
