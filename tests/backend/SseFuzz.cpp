// The client reads listener streams from the network, in pieces of any size.
#include <cstddef>
#include <cstdint>

#include "backend/client/SseParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    backend::SseParser parser;
    std::size_t events = 0;
    std::size_t at = 0;
    while (at < size) {
        std::size_t piece = 1 + data[at] % 64;
        std::string_view bytes(reinterpret_cast<const char*>(data) + at,
                               std::min(piece, size - at));
        if (!parser.Feed(bytes, [&](const std::string&, const std::string&) { ++events; })) break;
        at += piece;
    }
    return 0;
}
