// What `zrtool show` and `zrtool check` print: the radio and its checksums as a person
// reads them (the JSON form is report/radio_json.h).
#pragma once

#include <string>

#include "image/radio_model.h"

namespace zr {

std::string RadioText(const Image& image);

// The checksum lines of `zrtool check`; *allHold tells whether every one holds.
std::string ChecksumLines(const Image& image, bool* allHold);

} // namespace zr
