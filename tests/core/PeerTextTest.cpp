/*
 * Feeds a table of inputs to Log::PeerText and compares each result with the exact bytes expected.
 * The rows cover text that passes unchanged, control bytes and broken UTF-8 that turn into
 * escapes, and cuts at a byte limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

struct PeerTextCase {
    const char* name;
    std::string text;
    std::size_t maxBytes;
    std::string logged;
};

class PeerText : public ::testing::TestWithParam<PeerTextCase> {};

TEST_P(PeerText, IsCutAndEscaped) {
    const PeerTextCase& c = GetParam();
    EXPECT_EQ(Log::PeerText(c.text, c.maxBytes), c.logged);
}

// The limit falls between characters and the dots come on top: in CutAtACharacter the second
// three-byte snowman would end at byte 8, past 6, so the text stops at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeerText,
    ::testing::Values(
        PeerTextCase{"Plain", "Player 7", 64, "Player 7"}, PeerTextCase{"Empty", "", 64, ""},
        PeerTextCase{"LineBreaks", "a\n[error] forged\r\n", 64, "a\\n[error] forged\\r\\n"},
        PeerTextCase{"ControlBytes", std::string("\x1b[2J\0\x7f", 6), 64, "\\x1b[2J\\x00\\x7f"},
        PeerTextCase{"Utf8Kept", "Игрок ☃", 64, "Игрок ☃"},
        PeerTextCase{"BadUtf8Escaped", "a\xff\xc0\x80\xed\xa0\x80z", 64,
                     "a\\xff\\xc0\\x80\\xed\\xa0\\x80z"},
        PeerTextCase{"TruncatedSequence", "ok\xe2\x98", 64, "ok\\xe2\\x98"},
        PeerTextCase{"CutLong", std::string(1000, 'x'), 10, "xxxxxxxxxx..."},
        PeerTextCase{"CutAtACharacter", "ab☃☃", 6, "ab☃..."},
        PeerTextCase{"CutBeforeAnEscape", "abcdefgh\n", 10, "abcdefgh..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeerText, SixtyFourKilobytesOfLineBreaksMakeOneShortLine) {
    const std::string logged = Log::PeerText(std::string(65534, '\n'));
    // The 3 leaves room for the dots.
    EXPECT_LE(logged.size(), Log::kPeerTextBytes + 3);
    EXPECT_EQ(logged.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace engine
