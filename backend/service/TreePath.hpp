#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace backend {

// A path in the JSON tree: the keys below the root. Its storage form joins the keys with "/".
class TreePath {
public:
    static constexpr std::size_t kMaxKeyBytes = 768;
    static constexpr std::size_t kMaxDepth = 32;

    TreePath() = default;
    explicit TreePath(std::vector<std::string> keys) : keys(std::move(keys)) {}

    // Leading and trailing "/" are ignored; throws ApiError for an invalid key or empty segment.
    static TreePath Parse(std::string_view text);
    // No empty keys, no "/", ".", "#", "$", "[", "]" or control characters, well-formed UTF-8,
    // at most 768 bytes.
    static bool IsValidKey(std::string_view key);

    const std::vector<std::string>& Keys() const { return keys; }
    std::size_t Depth() const { return keys.size(); }
    bool IsRoot() const { return keys.empty(); }
    std::string Text() const;

    TreePath Child(std::string key) const;
    TreePath Joined(const TreePath& relative) const;
    TreePath Parent() const;
    bool IsAncestorOrSelfOf(const TreePath& other) const;
    // Keys of `other` below this path (this path must be an ancestor or itself).
    TreePath RelativeTo(const TreePath& ancestor) const;

    bool operator==(const TreePath&) const = default;

private:
    std::vector<std::string> keys;
};

}  // namespace backend
