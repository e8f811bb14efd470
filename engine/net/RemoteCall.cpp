/*
 * Hashes the pieces of a call's name in turn, without joining them first.
 */
#include "engine/net/RemoteCall.hpp"

#include <string>

namespace engine {

std::uint32_t RemoteCallId(std::string_view typeName, std::string_view callName, int instance) {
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
    // Instance 0 adds nothing; type "Door", call "CmdOpen", instance 2 hashes as "Door.CmdOpen#2".
    if (instance > 0) {
        mix("#");
        mix(std::to_string(instance));
    }
    return hash;
}

}  // namespace engine
