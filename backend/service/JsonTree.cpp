/*
 * Converts between the JSON clients send, the stored form and the leaf rows of the storage.
 * Normalize comes first: Flatten, Put and ForOutput count on its having removed lists, nulls and
 * empty objects. Flatten then yields a row for each scalar, Assemble rebuilds a value from such
 * rows through Put, and ForOutput restores the lists. Nothing here keeps state between calls.
 */
#include "backend/service/JsonTree.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "backend/service/ApiError.hpp"

namespace backend {

namespace {
// "0" and "42" are numbers; "", "007", "1a" and "-1" stay plain text. Up to 18 digits always fit
// into 64 bits, so longer keys are left as text.
std::optional<std::int64_t> CanonicalInteger(const std::string& key) {
    if (key.empty() || key.size() > 18) return std::nullopt;
    if (key.size() > 1 && key[0] == '0') return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc() || end != key.data() + key.size() || value < 0) return std::nullopt;
    return value;
}

// Goes down the path first and erases on the way back, so a parent emptied by its child's removal
// is seen as empty too. If a/b/c was the only leaf, b goes and then a; a sibling anywhere stops
// the pruning there.
void PruneEmpty(Json& tree, const TreePath& relative, std::size_t depth) {
    if (depth >= relative.Depth() || !tree.is_object()) return;
    auto found = tree.find(relative.Keys()[depth]);
    if (found == tree.end()) return;
    PruneEmpty(*found, relative, depth + 1);
    if (found->is_null() || (found->is_object() && found->empty())) tree.erase(found);
}
}  // namespace

Json JsonTree::Normalize(const Json& value, std::size_t depthLeft) {
    if (value.is_number_float()) {
        double number = value.get<double>();
        // Stores 3.0 as 3, so both spellings compare and print alike, while 3.5 stays. The bound
        // lies just below 2^53, up to which a double holds whole numbers exactly; it also keeps
        // infinity away from the cast.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return static_cast<std::int64_t>(number);
        return value;
    }
    if (!value.is_object() && !value.is_array()) return value;
    // Scalars have already returned, so only containers use up depth: with 1 left, {"a":1} passes
    // and {"a":{"b":1}} is refused.
    if (depthLeft == 0) throw ApiError(400, ErrorCode::InvalidRequest, "value nested too deep");
    Json result = Json::object();
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            Json child = Normalize(value[i], depthLeft - 1);
            // Skipped nulls leave a gap in the numbering: ["a",null,"c"] becomes
            // {"0":"a","2":"c"}.
            if (!child.is_null()) result[std::to_string(i)] = std::move(child);
        }
    } else {
        for (const auto& [key, child] : value.items()) {
            if (!TreePath::IsValidKey(key))
                throw ApiError(400, ErrorCode::InvalidPath, "invalid key: '" + key + "'");
            Json normalized = Normalize(child, depthLeft - 1);
            if (!normalized.is_null()) result[key] = std::move(normalized);
        }
    }
    // An emptied container turns into null, which makes the caller one level up drop it as well.
    return result.empty() ? Json() : result;
}

Json JsonTree::ForOutput(const Json& stored) {
    if (!stored.is_object()) return stored;
    auto keys = OrderedKeys(stored);
    bool isList = true;
    std::size_t index = 0;
    for (const auto& key : keys) {
        auto number = CanonicalInteger(key);
        // The sorted keys must run 0, 1, 2 without a gap; "0" and "2" alone stay an object.
        if (!number || static_cast<std::size_t>(*number) != index++) {
            isList = false;
            break;
        }
    }
    if (isList) {
        Json list = Json::array();
        for (const auto& key : keys) list.push_back(ForOutput(stored[key]));
        return list;
    }
    Json object = Json::object();
    for (const auto& [key, child] : stored.items()) object[key] = ForOutput(child);
    return object;
}

Json JsonTree::At(const Json& tree, const TreePath& relative) {
    const Json* node = &tree;
    for (const auto& key : relative.Keys()) {
        if (!node->is_object()) return Json();
        auto found = node->find(key);
        if (found == node->end()) return Json();
        node = &*found;
    }
    return *node;
}

void JsonTree::Put(Json& tree, const TreePath& relative, Json value) {
    if (relative.IsRoot()) {
        tree = std::move(value);
        return;
    }
    if (value.is_null()) {
        Json* node = &tree;
        for (std::size_t i = 0; i + 1 < relative.Depth(); ++i) {
            // Checked before the lookup, which would otherwise create the missing key. Without a
            // parent there is nothing to remove.
            if (!node->is_object() || !node->contains(relative.Keys()[i])) return;
            node = &(*node)[relative.Keys()[i]];
        }
        if (node->is_object()) node->erase(relative.Keys().back());
        PruneEmpty(tree, relative, 0);
        // PruneEmpty erases children only, so an emptied root is turned into null here.
        if (tree.is_object() && tree.empty()) tree = Json();
        return;
    }
    Json* node = &tree;
    for (const auto& key : relative.Keys()) {
        // A scalar in the way gives place to an object: putting 1 at a/b where a was 5 leaves
        // {"a":{"b":1}}.
        if (!node->is_object()) *node = Json::object();
        node = &(*node)[key];
    }
    *node = std::move(value);
}

void JsonTree::Flatten(const Json& normalized, const TreePath& base, std::vector<LeafRow>& rows) {
    if (normalized.is_null()) return;
    // {"a":{"b":1},"c":"x"} at p gives the rows p/a/b with 1 and p/c with "x", quotes included.
    if (!normalized.is_object()) {
        rows.emplace_back(base.Text(), normalized.dump());
        return;
    }
    for (const auto& [key, child] : normalized.items()) Flatten(child, base.Child(key), rows);
}

Json JsonTree::Assemble(const TreePath& base, const std::vector<LeafRow>& rows) {
    Json tree;
    std::string baseText = base.Text();
    for (const auto& [path, leaf] : rows) {
        Json value = Json::parse(leaf, nullptr, false);
        if (value.is_discarded()) continue;
        // A row at the base itself means that the value there is a scalar, which has no children
        // to collect.
        if (path == baseText) return value;
        std::string_view rest(path);
        // Cuts the base and its slash, so p/a/b below p leaves a/b. The root has an empty text and
        // no slash to cut. Rows from outside the base must not be passed in.
        rest.remove_prefix(baseText.empty() ? 0 : baseText.size() + 1);
        std::vector<std::string> keys;
        while (!rest.empty()) {
            auto slash = rest.find('/');
            keys.emplace_back(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        Put(tree, TreePath(std::move(keys)), std::move(value));
    }
    return tree;
}

// "2" sorts before "10", and both before "1a". ForOutput needs this order to recognise lists of
// more than ten items.
bool JsonTree::KeyLess(const std::string& a, const std::string& b) {
    auto na = CanonicalInteger(a);
    auto nb = CanonicalInteger(b);
    if (na && nb) return *na < *nb;
    if (na || nb) return na.has_value();
    return a < b;
}

std::vector<std::string> JsonTree::OrderedKeys(const Json& object) {
    std::vector<std::string> keys;
    if (!object.is_object()) return keys;
    for (const auto& [key, child] : object.items()) keys.push_back(key);
    std::sort(keys.begin(), keys.end(), KeyLess);
    return keys;
}

}  // namespace backend
