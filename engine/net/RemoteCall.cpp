#include "engine/net/RemoteCall.hpp"

namespace engine {

std::uint32_t RemoteCallId(std::string_view typeName, std::string_view callName) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&](std::string_view text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 16777619u;
        }
    };
    mix(typeName);
    mix(".");
    mix(callName);
    return hash;
}

}  // namespace engine
