// Reads arbitrary bytes as a stream of wire values chosen by the input itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/net/NetReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    NetReader reader(std::span<const std::uint8_t>(data, size));
    // Each pass takes at least the selector byte, so the loop ends even when the chosen read takes
    // nothing more.
    while (!reader.Failed() && !reader.AtEnd()) {
        // A selector of 16 gives 16 % 9 = 7, the optional list of points, whose own bytes then
        // follow it in the input.
        switch (reader.ReadByte() % 9) {
            case 0:
                reader.ReadFlag();
                break;
            case 1:
                reader.ReadInt32();
                break;
            case 2:
                reader.ReadFloat();
                break;
            case 3:
                reader.ReadText();
                break;
            case 4:
                reader.ReadVector();
                break;
            case 5:
                reader.ReadRotation();
                break;
            case 6:
                NetCodec<std::optional<std::vector<std::int32_t>>>::Read(reader);
                break;
            case 7:
                NetCodec<std::optional<std::vector<Vec3>>>::Read(reader);
                break;
            case 8:
                NetCodec<std::optional<std::vector<NetText>>>::Read(reader);
                break;
        }
    }
    // The decoded values are dropped: the run fails only when a read crashes, trips a sanitizer or
    // does not return.
    return 0;
}
