/*
 * Turns raw stream bytes, cut at arbitrary points, into whole events. Feed collects bytes in
 * pending and hands each finished line to Line, which gathers the fields until an empty line
 * delivers the event.
 */
#include "backend/client/SseParser.hpp"

namespace backend {

void SseParser::Reset() {
    pending.clear();
    event.clear();
    data.clear();
}

bool SseParser::Feed(std::string_view bytes, const Handler& handler) {
    pending.append(bytes);
    std::size_t start = 0;
    for (;;) {
        auto end = pending.find('\n', start);
        if (end == std::string::npos) break;
        std::string_view line(pending.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Line(line, handler);
        start = end + 1;
    }
    // An unfinished line waits for the next call: after "data: a\nda" only "da" stays.
    pending.erase(0, start);
    return pending.size() + data.size() <= kMaxEventBytes;
}

void SseParser::Line(std::string_view line, const Handler& handler) {
    if (line.empty()) {
        // The handler gets references to buffers that are cleared right after it returns, so it
        // must copy what it keeps.
        if (!event.empty() || !data.empty()) handler(event.empty() ? "message" : event, data);
        event.clear();
        data.clear();
        return;
    }
    if (line.front() == ':') return;
    auto colon = line.find(':');
    std::string_view field = line.substr(0, colon);
    std::string_view value =
        colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
    if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (field == "event") {
        event = value;
    } else if (field == "data") {
        if (!data.empty()) data += '\n';
        data += value;
    }
}

}  // namespace backend
