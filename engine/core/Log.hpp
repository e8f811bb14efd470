#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One world's log. Lines may be echoed to standard error, kept for tests and passed to a sink
// (the in-game log console).
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    struct Entry {
        Level level;
        std::string text;
    };
    using Sink = std::function<void(const Entry&)>;

    void SetPrefix(std::string value) { prefix = std::move(value); }
    void SetEcho(bool value) { echo = value; }
    void SetCapture(bool value) { capture = value; }
    void SetMinimumEchoLevel(Level level) { minimumEchoLevel = level; }
    // Returns the id that removes the sink again (a console that closes detaches its sink).
    std::size_t AddSink(Sink sink);
    void RemoveSink(std::size_t id);

    // Text a peer sent (a version text, a nickname, a cause of death), fit for a log line: cut
    // to `maxBytes` (at a character boundary, marked "..."), with control characters and bytes
    // that are not UTF-8 escaped ("\n", "\x1b"), so that it cannot forge or hide lines.
    static constexpr std::size_t kPeerTextBytes = 64;
    static std::string PeerText(std::string_view text, std::size_t maxBytes = kPeerTextBytes);

    void Write(Level level, std::string_view text);
    void Debug(std::string_view text) { Write(Level::Debug, text); }
    void Info(std::string_view text) { Write(Level::Info, text); }
    void Warning(std::string_view text) { Write(Level::Warning, text); }
    void Error(std::string_view text) { Write(Level::Error, text); }

    // Captured lines (only while capture is on).
    const std::vector<Entry>& Entries() const { return entries; }
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    std::size_t Count(std::string_view fragment) const;
    void Clear() { entries.clear(); }

private:
    std::string prefix;
    bool echo = true;
    bool capture = false;
    Level minimumEchoLevel = Level::Info;
    std::vector<Entry> entries;
    struct SinkSlot {
        std::size_t id;
        Sink sink;
    };
    std::vector<SinkSlot> sinks;
    std::size_t nextSinkId = 1;
};

}  // namespace engine
