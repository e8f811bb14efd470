#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace backend {

// Splits a server-sent event stream into (event, data) pairs; comments are skipped.
class SseParser {
public:
    using Handler = std::function<void(const std::string& event, const std::string& data)>;
    static constexpr std::size_t kMaxEventBytes = 16 << 20;

    // False when an event grew past the limit (the stream should be dropped).
    bool Feed(std::string_view bytes, const Handler& handler);
    void Reset();

private:
    void Line(std::string_view line, const Handler& handler);

    std::string pending;
    std::string event;
    std::string data;
};

}  // namespace backend
