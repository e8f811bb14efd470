/*
 * Splits tagged text into runs of one colour each. A stack holds the open colours, with the base
 * colour at the bottom, and text collects in `current` until a valid tag changes the top.
 */
#include "engine/present/ui/RichText.hpp"

#include "engine/present/PresentFields.hpp"

namespace engine {

std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<RichTextRun> runs;
    std::vector<Color> stack{baseColor};
    std::string current;
    auto flush = [&] {
        // Empty text makes no run, so adjacent tags leave no blank entries.
        if (!current.empty()) runs.push_back({std::move(current), stack.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                Color parsed;
                if (tag.starts_with("color=")) {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    if (ParseColor(value, parsed)) {
                        // The pending text belongs to the old colour, so it is flushed before the
                        // stack changes.
                        flush();
                        stack.push_back(parsed);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is taken, so in "<<color=yellow>" the first '<' is kept and the tag
        // after it is still recognised.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    return PlainText(ParseRichText(text, Color::White()));
}

std::string PlainText(const std::vector<RichTextRun>& runs) {
    std::string plain;
    for (const auto& run : runs) plain += run.text;
    return plain;
}

}  // namespace engine
