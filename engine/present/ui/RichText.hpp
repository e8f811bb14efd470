#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/present/Color.hpp"

namespace engine {

// Text with colour tags: "<color=#RRGGBB>red</color>", "<color=yellow>...</color>", nested.
// A tag that is not a well-formed colour tag stays in the text as typed.
struct RichTextRun {
    std::string text;
    Color color;
};

std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor);
// The text without its colour tags.
std::string StripRichText(std::string_view text);
// The text of parsed runs, joined.
std::string PlainText(const std::vector<RichTextRun>& runs);

}  // namespace engine
