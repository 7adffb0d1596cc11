/*
 * Converts between the 1024-digit memory text and the 512-byte image, gives bounded views of the
 * bytes, and computes and stores section checksums.
 */
#include "image/image.h"

#include <algorithm>

namespace zr {

std::optional<Image> Image::FromText(std::string_view memoryText) {
    const auto normal = NormalizeImage(memoryText);
    if (!normal) return std::nullopt;
    Image image;
    for (int k = 0; k < kImageBytes; ++k)
        image.bytes[size_t(k)] = uint8_t(HexValue((*normal)[size_t(2 * k)]) * 16 + HexValue((*normal)[size_t(2 * k + 1)]));
    return image;
}

std::string Image::hex() const {
    std::string out;
    out.reserve(kImageDigits);
    for (uint8_t b : bytes) {
        out.push_back(HexDigit(b >> 4));
        out.push_back(HexDigit(b & 0x0F));
    }
    return out;
}

std::span<const uint8_t> Image::span(int first, int count) const {
    if (first < 0 || first >= kImageBytes || count <= 0) return {};
    return std::span<const uint8_t>(bytes).subspan(size_t(first), size_t(std::min(count, kImageBytes - first)));
}

uint8_t ChecksumOf(std::span<const uint8_t> bytes) {
    // Starting at 0x20000 keeps the value positive even for 512 bytes of 0xFF (130560 < 131072).
    // Example: bytes 01 02 give 0x1FFFD, so FD.
    long running = 0x20000;
    for (uint8_t b : bytes) running -= b;
    return uint8_t(((running % 256) + 256) % 256);
}

void SealSection(Image& image, int first, int count, int checksumByte) {
    // Zeroed first so that a checksum byte lying inside the span adds 0 to the sum.
    image[checksumByte] = 0;
    image[checksumByte] = ChecksumOf(image.span(first, count));
}

} // namespace zr
