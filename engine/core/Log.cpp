/*
 * Sends each written line to standard error, to the registered sinks and to the captured entries,
 * each under its own condition. PeerText is a separate step that callers apply to foreign text
 * before writing it; Write itself passes text on unchanged.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

namespace {
const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Debug:
            return "debug";
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "";
}
// The length of the UTF-8 sequence starting at `at`; 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    // Two-byte leads start at 0xc2, because 0xc0 and 0xc1 could only encode characters that fit in
    // one byte.
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    else
        return 0;
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 0;
    // Only sequences of two bytes or more get here, and the length check above has shown that this
    // byte exists.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // Over-long forms, surrogates and code points above U+10FFFF.
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f) ||
        (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second > 0x8f))
        return 0;
    return length;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
}
}  // namespace

// Copies whole characters and escapes the rest until the next piece might not fit. With a limit of
// 5, "ab", a newline and "cd" give "ab...": the newline is reckoned at four bytes, and 2 + 4
// exceeds 5.
std::string Log::PeerText(std::string_view text, std::size_t maxBytes) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = SequenceLength(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool plain = length > 1 || (length == 1 && byte >= 0x20 && byte != 0x7f);
        const std::size_t width = plain ? length : 4;  // an escape is at most four bytes
        if (out.size() + width > maxBytes) break;
        if (plain)
            out.append(text.substr(at, length));
        else
            AppendEscaped(out, byte);
        // A bad byte is passed alone, so a valid character right after a broken lead byte is still
        // kept.
        at += plain ? length : 1;
    }
    // The dots come on top of the limit: a limit of 64 can return 67 bytes.
    if (at < text.size()) out += "...";
    return out;
}

// The minimum level holds back only the echo; sinks and capture receive every level.
void Log::Write(Level level, std::string_view text) {
    if (echo && level >= minimumEchoLevel)
        std::fprintf(stderr, "%s[%s] %.*s\n", prefix.c_str(), LevelName(level),
                     static_cast<int>(text.size()), text.data());
    Entry entry{level, std::string(text)};
    // A sink must not add or remove sinks from within its call, as that would change the vector
    // being walked.
    for (const auto& slot : sinks) slot.sink(entry);
    if (capture) entries.push_back(std::move(entry));
}

// Ids count up and are not reused, so removing one twice can't hit a later sink.
std::size_t Log::AddSink(Sink sink) {
    sinks.push_back({nextSinkId, std::move(sink)});
    return nextSinkId++;
}

void Log::RemoveSink(std::size_t id) {
    std::erase_if(sinks, [id](const SinkSlot& slot) { return slot.id == id; });
}

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
std::size_t Log::Count(std::string_view fragment) const {
    std::size_t count = 0;
    for (const auto& entry : entries)
        if (entry.text.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace engine
