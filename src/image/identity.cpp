#include "image/identity.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "image/hex.h"
#include "image/memory_map.h"

namespace zr {

namespace {

std::span<const uint8_t> SerialBytes(std::span<const uint8_t> bytes) {
    return bytes.first(std::min(bytes.size(), size_t(map::kSerialBytes)));
}

// The serial bytes of a digit text: as many whole hexadecimal pairs as lead its first 20 digits.
std::vector<uint8_t> SerialBytesOfText(std::string_view text) {
    const std::string digits = StripLineBreaks(text).substr(0, 2 * map::kSerialBytes);
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k + 1 < digits.size(); k += 2) {
        const int high = HexValue(digits[k]), low = HexValue(digits[k + 1]);
        if (high < 0 || low < 0) break;
        bytes.push_back(uint8_t(high * 16 + low));
    }
    return bytes;
}

} // namespace

std::string SerialDigits(std::span<const uint8_t> imageOrIdentity) {
    std::string out;
    for (uint8_t b : SerialBytes(imageOrIdentity)) out += ByteHex(b);
    return out;
}

std::string SerialTextOf(std::span<const uint8_t> identityOrImage) {
    const auto bytes = SerialBytes(identityOrImage);
    if (bytes.size() < size_t(map::kSerialBytes)) return {};
    std::string out;
    for (uint8_t b : bytes) out.push_back(b >= 0x20 && b < 0x7F ? char(b) : '?');
    return out;
}

bool BlankSerial(std::span<const uint8_t> imageOrIdentity) {
    const auto bytes = SerialBytes(imageOrIdentity);
    if (bytes.size() < size_t(map::kSerialBytes)) return true;
    for (uint8_t blank : {0x00, 0xFF, 0x20, 0x30})
        if (std::all_of(bytes.begin(), bytes.end(), [blank](uint8_t b) { return b == blank; })) return true;
    return false;
}

std::string SerialDigits(std::string_view imageOrIdentity) {
    // Digits as they stand (a text cut short keeps its odd digit): it is compared, not decoded.
    std::string s = StripLineBreaks(imageOrIdentity).substr(0, 2 * map::kSerialBytes);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string SerialTextOf(std::string_view identityOrImage) { return SerialTextOf(SerialBytesOfText(identityOrImage)); }

bool BlankSerial(std::string_view imageOrIdentity) {
    if (SerialDigits(imageOrIdentity).size() < size_t(2 * map::kSerialBytes)) return true;
    // Twenty characters that are not all hexadecimal are no blank: they are not the radio's at all.
    const auto bytes = SerialBytesOfText(imageOrIdentity);
    return bytes.size() == size_t(map::kSerialBytes) && BlankSerial(std::span<const uint8_t>(bytes));
}

} // namespace zr
