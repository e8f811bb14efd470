#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The rules for player-written chat text.
namespace ChatText {

// UTF-16 units of valid UTF-8 text (a character outside the basic plane counts two); none for
// text that is not valid UTF-8.
std::optional<std::size_t> Utf16Units(std::string_view text);
// The longest start of the text of at most `units` UTF-16 units, never splitting a character.
std::string CutToUtf16Units(std::string_view text, std::size_t units);
// A received line as the server relays it: none unless it is valid UTF-8 of at most
// `maxUnits`; line breaks, control characters and tags other than well-formed colour tags
// removed; none when nothing is left.
std::optional<std::string> Clean(std::string_view text, std::size_t maxUnits);
// The text shown as typed by the text component: no part of it is read as a colour tag.
std::string Plain(std::string_view text);

}  // namespace ChatText

}  // namespace game
