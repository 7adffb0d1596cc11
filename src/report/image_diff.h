// Two memory images compared for a person: first the fields by name, in words ("channel 3 receive
// frequency 410.00000 -> 410.02500", "squelch 4 -> 5"), then every other byte that differs, by radio
// address. Channel records are matched by channel and signalling entries by entry, so that a channel
// added in one image does not make every later byte look different.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/image.h"
#include "image/result.h"
#include "image/tones.h"

namespace zr {

struct ByteDifference {
    int addressA = 0, addressB = 0; // radio addresses (0x600 + offset); they differ only behind channels
                                    // that one image has and the other has not
    std::string where;              // "identity checksum", "channel 2 byte 11", "options byte 70"
    uint8_t a = 0, b = 0;
};

struct ImageDiff {
    bool equal = false;                 // byte for byte
    std::vector<std::string> fields;    // in words
    std::vector<ByteDifference> bytes;  // everything the words do not explain, by address
};

// nameA and nameB name the two sides where a channel or entry is only in one ("only in B"), and the
// image that is not valid, when one is not: nothing is compared then.
Result<ImageDiff> DiffImages(std::string_view a, std::string_view b, Language lang,
                             const std::string& nameA = "A", const std::string& nameB = "B");

ImageDiff DiffImages(const Image& a, const Image& b, Language lang, const std::string& nameA = "A",
                     const std::string& nameB = "B");

// The field lines, then the byte lines ("0x611 identity checksum: 5A -> 5B"); empty when equal.
std::string ImageDiffText(const ImageDiff& diff, Language lang);

} // namespace zr
