#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "backend/service/TreePath.hpp"

namespace backend {

using Json = nlohmann::json;
// One stored leaf: its path text and the JSON text of its scalar value.
using LeafRow = std::pair<std::string, std::string>;

// The tree's JSON form. Stored trees hold only objects and scalars: lists become objects keyed
// "0", "1", ...; nulls and empty objects do not exist. Reads turn such objects back into lists.
class JsonTree {
public:
    // Throws ApiError for an invalid key or a value nested too deep.
    static Json Normalize(const Json& value, std::size_t depthLeft = TreePath::kMaxDepth);
    static Json ForOutput(const Json& stored);

    static Json At(const Json& tree, const TreePath& relative);
    // Puts `value` (normalized) at `relative`; null removes and prunes emptied parents.
    static void Put(Json& tree, const TreePath& relative, Json value);

    static void Flatten(const Json& normalized, const TreePath& base, std::vector<LeafRow>& rows);
    // Rebuilds the value at `base` from the rows at and below it.
    static Json Assemble(const TreePath& base, const std::vector<LeafRow>& rows);

    // Key order: keys that are canonical integers first, by value, then the rest by bytes.
    static bool KeyLess(const std::string& a, const std::string& b);
    static std::vector<std::string> OrderedKeys(const Json& object);
};

}  // namespace backend
