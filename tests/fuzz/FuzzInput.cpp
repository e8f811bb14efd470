/*
 * Cuts a fuzz input into length-prefixed messages, clamping the last length so that no input is
 * refused.
 */
#include "tests/fuzz/FuzzInput.hpp"

#include <algorithm>

namespace engine::fuzzing {

std::vector<std::vector<std::uint8_t>> SplitMessages(const std::uint8_t* data, std::size_t size) {
    std::vector<std::vector<std::uint8_t>> messages;
    std::size_t at = 0;
    while (at < size) {
        // The bytes 05 61 62 give min(5, 2), a two-byte message.
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        messages.emplace_back(data + at, data + at + length);
        at += length;
    }
    return messages;
}

}  // namespace engine::fuzzing
