// The radio's 512 bytes as one value. Hexadecimal digits are how the wire, .Rox files, the trace and the
// developer panel show it; the checks and the image's origin work on these bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "image/hex.h"

namespace zr {

struct Image {
    std::array<uint8_t, kImageBytes> bytes{};

    // A memory text as the window, a .Rox file or a reply holds it (CR and LF ignored, either case);
    // nullopt unless it is exactly 1024 hexadecimal digits.
    static std::optional<Image> FromText(std::string_view memoryText);
    // 1024 upper-case digits.
    std::string hex() const;

    uint8_t operator[](int k) const { return bytes[size_t(k)]; }
    uint8_t& operator[](int k) { return bytes[size_t(k)]; }
    // count bytes from first, cut at the end of the image.
    std::span<const uint8_t> span(int first, int count) const;
    bool operator==(const Image&) const = default;
};

// (0x20000 - the sum of the bytes) mod 256: 0 over a sealed section, whose checksum byte is this value
// computed with that byte at 0.
uint8_t ChecksumOf(std::span<const uint8_t> bytes);
// Seals the section of `count` bytes from `first` whose checksum is byte `checksumByte` of the image.
void SealSection(Image& image, int first, int count, int checksumByte);

} // namespace zr
