/*
 * Turns slash-separated text into a list of keys and back, and derives new paths from existing
 * ones without changing them. Parse strips the outer slashes, cuts at the remaining ones and
 * passes each piece through IsValidKey, which finishes with the UTF-8 check. Only Parse validates;
 * Child and Joined take their keys as they are.
 */
#include "backend/service/TreePath.hpp"

#include "backend/service/ApiError.hpp"

namespace backend {

namespace {
// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points
// above U+10FFFF. Keys are written out in JSON, which takes nothing else.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Length 0 marks a byte that cannot start a character: 0x80 to 0xBF are continuation
        // bytes, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would exceed
        // U+10FFFF.
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
        unsigned codePoint = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = codePoint << 6 | (next & 0x3Fu);
        }
        // Two-byte forms need no check, as a lead of at least 0xC2 already gives 0x80 or more.
        if ((length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) ||
            (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}
}  // namespace

// "/a/b/" gives the keys a and b, while "" and "/" give the root. In "a//b" the piece between the
// slashes is empty and is refused as an invalid key.
TreePath TreePath::Parse(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    std::vector<std::string> keys;
    while (!text.empty()) {
        auto slash = text.find('/');
        std::string_view key = text.substr(0, slash);
        if (!IsValidKey(key))
            throw ApiError(400, ErrorCode::InvalidPath,
                           "invalid key in path: '" + std::string(key) + "'");
        keys.emplace_back(key);
        if (keys.size() > kMaxDepth) throw ApiError(400, ErrorCode::InvalidPath, "path too deep");
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
        if (slash != std::string_view::npos && text.empty())
            throw ApiError(400, ErrorCode::InvalidPath, "empty key in path");
    }
    return TreePath(std::move(keys));
}

bool TreePath::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    // Read as unsigned, because with a signed char the bytes from 0x80 up would be negative and
    // count as control characters.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) return false;
        switch (c) {
            case '/':
            case '.':
            case '#':
            case '$':
            case '[':
            case ']':
                return false;
            default:
                break;
        }
    }
    return IsUtf8(key);
}

std::string TreePath::Text() const {
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i) text += '/';
        text += keys[i];
    }
    return text;
}

TreePath TreePath::Child(std::string key) const {
    TreePath child = *this;
    child.keys.push_back(std::move(key));
    return child;
}

TreePath TreePath::Joined(const TreePath& relative) const {
    TreePath joined = *this;
    joined.keys.insert(joined.keys.end(), relative.keys.begin(), relative.keys.end());
    return joined;
}

// The parent of the root is the root again, so a loop upwards must test IsRoot to end.
TreePath TreePath::Parent() const {
    TreePath parent = *this;
    if (!parent.keys.empty()) parent.keys.pop_back();
    return parent;
}

// Compares whole keys, not text: "a" is no ancestor of "ab". The root is an ancestor of every
// path.
bool TreePath::IsAncestorOrSelfOf(const TreePath& other) const {
    if (keys.size() > other.keys.size()) return false;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != other.keys[i]) return false;
    return true;
}

// Only the depth of the ancestor is used, so the caller must know that it really is one; a deeper
// path would start the copy past the end. "a/b/c" relative to "a" gives "b/c".
TreePath TreePath::RelativeTo(const TreePath& ancestor) const {
    return TreePath(
        std::vector<std::string>(keys.begin() + static_cast<long>(ancestor.Depth()), keys.end()));
}

}  // namespace backend
