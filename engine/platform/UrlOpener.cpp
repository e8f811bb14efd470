/*
 * Checks a link's text, then either records it or hands it to the desktop's opener program.
 * OpenUrl finds the world's opener and calls Open, which runs IsOpenable first, so a refused link
 * is neither recorded nor started. The systemBrowser flag picks between the two outcomes.
 */
#include "engine/platform/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/World.hpp"

// POSIX leaves this declaration to the program; it passes our environment on to the child.
extern char** environ;

namespace engine {

UrlOpener& UrlOpener::Of(World& world) {
    return world.Statics<UrlOpener>(world);
}

bool UrlOpener::IsOpenable(std::string_view url) {
    // The local stand-ins (the identity provider's pages) answer on loopback without TLS.
    constexpr std::string_view loopback = "http://127.0.0.1:";
    if (url.starts_with(loopback) && url.size() > loopback.size()) {
        for (char c : url) {
            // Without the cast, bytes of 0x80 and up could be negative and be refused as control
            // characters.
            auto byte = static_cast<unsigned char>(c);
            if (byte <= 0x20 || byte == 0x7f) return false;
        }
        return true;
    }
    constexpr std::string_view scheme = "https://";
    // Something must follow the 8 characters of the scheme, which also keeps the indexing below in
    // range.
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    char first = url[scheme.size()];
    if (first == '/' || first == '?' || first == '#') return false;  // no host
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        world.GetLog().Warning("Refused to open a link that is not an https address: " +
                               std::string(url));
        return false;
    }
    if (!systemBrowser) {
        recorded.emplace_back(url);
        return true;
    }
    return StartBrowser(std::string(url));
}

bool UrlOpener::StartBrowser(const std::string& url) {
    // The link is one argument of the opener; no shell sees it.
    std::string program = "xdg-open";
    std::string argument = url;
    // The spawn call takes non-const char pointers, hence the local copies of both strings.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up on PATH. Success means the process started, not that a page was shown.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        world.GetLog().Error("Could not start the system browser");
        return false;
    }
    // Waiting collects the child's exit status so it does not stay a zombie, and a separate thread
    // keeps the caller from blocking. It captures only the pid, so it does not depend on this
    // object's lifetime.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool OpenUrl(World& world, std::string_view url) {
    return UrlOpener::Of(world).Open(url);
}

}  // namespace engine
