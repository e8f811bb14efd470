/*
 * Validates, measures, shortens and cleans UTF-8 chat text. Decode is the base of the length, cut
 * and cleaning functions: it reads one code point at a time and reports bad bytes with length 0,
 * which callers must handle before advancing. Clean first checks validity and length, then removes
 * control characters, then splits the rest into pieces so that a colour tag can still be dropped
 * once its partner is known to be missing. Plain works on bytes alone.
 */
#include "game/player/ChatText.hpp"

#include <vector>

#include "engine/present/Color.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/ui/RichText.hpp"

namespace game::ChatText {

namespace {
// The code point at `at` and its length in bytes; length 0 for bytes that are not UTF-8.
std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        value = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        value = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        value = lead & 0x07;
    } else {
        // Lone continuation bytes end here, as do 0xc0 and 0xc1, which could only begin over-long
        // forms.
        return {0, 0};
    }
    if (at + length > text.size()) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xc0) != 0x80) return {0, 0};
        // Each continuation byte adds six bits: 0xc3 0xa9 starts as 0x03 and becomes 0xe9.
        value = (value << 6) | (byte & 0x3f);
    }
    // Over-long forms, surrogates and code points above U+10FFFF.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length. The bytes 0xe0 0x80 0xaf decode to 0x2f, below the 0x800
    // that three bytes require, so they are refused.
    if (value < least[length] || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff)
        return {0, 0};
    return {value, length};
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

// Accepts a name with an optional leading slash and an optional value, such as "/b" or "size=20".
// "3" and "b c" fail, so Clean keeps "<3>" as text.
bool IsTagName(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    const std::size_t end = std::min(tag.find('='), tag.size());
    if (end == 0) return false;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = tag[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '-' || c == '_'))) return false;
    }
    return true;
}

bool IsColourOpen(std::string_view tag) {
    if (!tag.starts_with("color=")) return false;
    std::string_view value = tag.substr(6);
    // The size test keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    engine::Color parsed;
    return engine::ParseColor(value, parsed);
}

struct Piece {
    enum class Kind { Text, Open, Close } kind;
    std::string text;
    bool kept = true;
};
}  // namespace

std::optional<std::size_t> Utf16Units(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [value, length] = Decode(text, at);
        if (length == 0) return std::nullopt;
        units += value > 0xffff ? 2 : 1;
        at += length;
    }
    return units;
}

std::string CutToUtf16Units(std::string_view text, std::size_t units) {
    std::size_t used = 0, at = 0;
    while (at < text.size()) {
        const auto [value, length] = Decode(text, at);
        const std::size_t width = value > 0xffff ? 2 : 1;
        // With a limit of 3, "ab" followed by a character above U+FFFF stops at "ab", because that
        // character needs two units. Invalid bytes also end the cut.
        if (length == 0 || used + width > units) break;
        used += width;
        at += length;
    }
    return std::string(text.substr(0, at));
}

std::optional<std::string> Clean(std::string_view text, std::size_t maxUnits) {
    const std::optional<std::size_t> units = Utf16Units(text);
    // The limit applies to the text as received, so tags and control characters that are removed
    // later still count. Passing this check also means Decode never returns length 0 in the loop
    // below, which would otherwise not advance.
    if (!units || *units > maxUnits) return std::nullopt;
    std::string visible;
    for (std::size_t at = 0; at < text.size();) {
        const auto [value, length] = Decode(text, at);
        if (!IsControl(value)) visible.append(text.substr(at, length));
        at += length;
    }
    // Split into text and tags; only colour tags that open and close in pairs stay.
    std::vector<Piece> pieces;
    // Indices into pieces of the colour tags still waiting for a close; the last one opened is
    // closed first.
    std::vector<std::size_t> open;
    std::size_t at = 0;
    while (at < visible.size()) {
        const std::size_t start = visible.find('<', at);
        const std::size_t close = start == std::string::npos ? start : visible.find('>', start);
        const std::size_t nested =
            close == std::string::npos ? close : visible.find('<', start + 1);
        // A '<' with no '>' before the next '<' is plain text. In "a<b<b>" the piece "a<b" is kept
        // and the scan resumes at the second '<', where "<b>" is dropped as a tag.
        if (close == std::string::npos || nested < close) {
            const std::size_t end = nested == std::string::npos ? visible.size() : nested;
            pieces.push_back({Piece::Kind::Text, visible.substr(at, end - at)});
            at = end;
            continue;
        }
        if (start > at) pieces.push_back({Piece::Kind::Text, visible.substr(at, start - at)});
        const std::string_view tag = std::string_view(visible).substr(start + 1, close - start - 1);
        const std::string whole = visible.substr(start, close - start + 1);
        if (IsColourOpen(tag)) {
            open.push_back(pieces.size());
            pieces.push_back({Piece::Kind::Open, whole});
        } else if (tag == "/color") {
            if (open.empty()) {
                pieces.push_back({Piece::Kind::Close, whole, false});
            } else {
                open.pop_back();
                pieces.push_back({Piece::Kind::Close, whole});
            }
        } else if (!IsTagName(tag)) {
            pieces.push_back({Piece::Kind::Text, whole});
        }
        at = close + 1;
    }
    for (std::size_t unclosed : open) pieces[unclosed].kept = false;
    std::string cleaned;
    for (const Piece& piece : pieces)
        if (piece.kept) cleaned += piece.text;
    bool blank = true;
    // Tags are stripped for this test only, so a line of nothing but spaces and colour tags counts
    // as empty.
    for (char c : engine::StripRichText(cleaned))
        if (c != ' ') blank = false;
    if (blank) return std::nullopt;
    return cleaned;
}

std::string Plain(std::string_view text) {
    // A zero-width space after each '<' keeps the text as typed and ends any tag there.
    std::string plain;
    // Going byte by byte is sound because '<' never occurs inside a multi-byte UTF-8 sequence.
    for (char c : text) {
        plain += c;
        if (c == '<') plain += "\u200b";
    }
    return plain;
}

}  // namespace game::ChatText
