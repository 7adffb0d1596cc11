// Text from outside (a file's field, a pasted cell, a typed value) as a message echoes it: in quotes,
// every character that could act on a terminal or hide from the reader written as an escape, and cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zr {

// Characters of the input shown before the cut.
inline constexpr size_t kEchoedCharacters = 32;

// "146.52" -> "\"146.52\""; a NUL, an escape sequence or a byte that is not UTF-8 shows as \0, \e, \xNN;
// a line break as \n; control and direction-changing characters as \uXXXX; `"` and `\` escaped. Past
// `shown` characters the rest is left out and "…" marks the cut. Always valid UTF-8.
std::string QuotedInput(std::string_view text, size_t shown = kEchoedCharacters);

} // namespace zr
