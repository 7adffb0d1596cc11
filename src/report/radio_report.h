// What `zrtool show` and `zrtool check` print: the radio as a person reads it, or as one JSON object for scripts.
#pragma once

#include <string>

#include "image/radio_model.h"

namespace zr {

std::string RadioText(const std::string& image);  // image must be valid
std::string RadioJson(const std::string& image);  // one line, ends without newline

// Minimal JSON string quoting.
std::string JsonQuote(std::string_view text);

// The checksum lines of `zrtool check`; *allHold tells whether every one holds.
std::string ChecksumLines(const std::string& image, bool* allHold);

} // namespace zr
