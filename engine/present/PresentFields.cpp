/*
 * Turns authored text and number lists into colours and 2D vectors. ReadColor looks at the raw
 * value's kind and either passes a string to ParseColor or takes the numbers as channels. The
 * readers return false for an absent field and leave the output alone, so a caller's default
 * stands; a malformed field goes to the reader's Fail instead.
 */
#include "engine/present/PresentFields.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {

namespace {

// The value 0 to 15 of a hex digit in either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

// Matched exactly, in lower case. Note that "green" is half intensity and "lime" the full one.
constexpr std::array kNamed{
    NamedColor{"white", {1, 1, 1, 1}},
    NamedColor{"black", {0, 0, 0, 1}},
    NamedColor{"red", {1, 0, 0, 1}},
    NamedColor{"green", {0, 0.5f, 0, 1}},
    NamedColor{"lime", {0, 1, 0, 1}},
    NamedColor{"blue", {0, 0, 1, 1}},
    NamedColor{"yellow", {1, 0.92f, 0.016f, 1}},
    NamedColor{"orange", {1, 0.65f, 0, 1}},
    NamedColor{"grey", {0.5f, 0.5f, 0.5f, 1}},
    NamedColor{"gray", {0.5f, 0.5f, 0.5f, 1}},
    NamedColor{"cyan", {0, 1, 1, 1}},
    NamedColor{"magenta", {1, 0, 1, 1}},
};

}  // namespace

bool ParseColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 1 and so stays opaque when only six digits are given.
        std::array<float, 4> channels{1, 1, 1, 1};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            // Two digits make a byte scaled to 0..1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is
            // about 0.502.
            channels[i] = float(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    for (const auto& named : kNamed)
        if (named.name == text) {
            out = named.color;
            return true;
        }
    return false;
}

bool ReadVec2(const FieldReader& fields, std::string_view name, Vec2& out) {
    std::vector<float> values;
    if (!fields.Read(name, values)) return false;
    // The indexing below relies on Fail not returning, since a shorter list has no second value.
    if (values.size() != 2) fields.Fail(name, "expected [x, y]");
    out = {values[0], values[1]};
    return true;
}

bool ReadColor(const FieldReader& fields, std::string_view name, Color& out) {
    if (!fields.Has(name)) return false;
    const auto& raw = fields.Raw().at(std::string(name));
    if (raw.is_string()) {
        std::string text;
        fields.Read(name, text);
        if (!ParseColor(text, out)) fields.Fail(name, "expected a colour");
        return true;
    }
    std::vector<float> values;
    fields.Read(name, values);
    if (values.size() != 3 && values.size() != 4) fields.Fail(name, "expected [r, g, b(, a)]");
    // Numbers are taken as they are, neither scaled from bytes nor clamped; three of them give an
    // alpha of 1.
    out = {values[0], values[1], values[2], values.size() == 4 ? values[3] : 1.0f};
    return true;
}

}  // namespace engine
