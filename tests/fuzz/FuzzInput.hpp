#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::fuzzing {

// Splits a fuzz input into messages: each is a one-byte length, then that many bytes.
std::vector<std::vector<std::uint8_t>> SplitMessages(const std::uint8_t* data, std::size_t size);

}  // namespace engine::fuzzing
