// Images and byte runs written as digit texts, the way the tests state them.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "image/hex.h"
#include "image/image.h"

namespace zr::test {

// The image a text of 1024 digits holds; a test that builds anything else has a mistake in it.
inline Image Img(std::string_view digits) {
    const auto image = Image::FromText(digits);
    if (!image) throw std::invalid_argument("not 1024 hexadecimal digits");
    return *image;
}

inline std::vector<uint8_t> BytesOf(std::string_view digits) {
    const auto bytes = HexToBytes(digits);
    if (!bytes) throw std::invalid_argument("not whole hexadecimal digit pairs");
    return *bytes;
}

inline std::string Hex(std::span<const uint8_t> bytes) { return BytesToHex({bytes.begin(), bytes.end()}); }

} // namespace zr::test
