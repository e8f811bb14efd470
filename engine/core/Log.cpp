#include "engine/core/Log.hpp"

#include <cstdio>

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
}  // namespace

void Log::Write(Level level, std::string_view text) {
    if (echo && level >= minimumEchoLevel)
        std::fprintf(stderr, "%s[%s] %.*s\n", prefix.c_str(), LevelName(level),
                     static_cast<int>(text.size()), text.data());
    Entry entry{level, std::string(text)};
    for (const auto& sink : sinks) sink(entry);
    if (capture) entries.push_back(std::move(entry));
}

std::size_t Log::Count(std::string_view fragment) const {
    std::size_t count = 0;
    for (const auto& entry : entries)
        if (entry.text.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace engine
