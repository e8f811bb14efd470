#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Opens links in the system browser for one world. Only https addresses and http ones on the
// loopback address 127.0.0.1 are opened; anything else is refused with a log line. Until the
// program asks for the system browser (a windowed client), links are only recorded: tests and
// headless runs see what would have opened.
class UrlOpener {
public:
    explicit UrlOpener(World& world) : world(world) {}
    static UrlOpener& Of(World& world);

    // "https://" (any letter case) and a host, or "http://127.0.0.1:", without spaces or control
    // characters.
    static bool IsOpenable(std::string_view url);

    void UseSystemBrowser(bool value) { systemBrowser = value; }
    // False when refused or when the browser could not be started.
    bool Open(std::string_view url);
    // The links opened so far while recording.
    const std::vector<std::string>& Recorded() const { return recorded; }

private:
    bool StartBrowser(const std::string& url);

    World& world;
    bool systemBrowser = false;
    std::vector<std::string> recorded;
};

// Opens `url` through the world's opener.
bool OpenUrl(World& world, std::string_view url);

}  // namespace engine
