#include "image/identity.h"

#include <cctype>

#include "image/hex.h"
#include "image/memory_map.h"

namespace zr {

std::string SerialDigits(std::string_view imageOrIdentity) {
    std::string s = StripLineBreaks(imageOrIdentity).substr(0, 2 * map::kSerialBytes);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string SerialTextOf(std::string_view identityOrImage) {
    const std::string digits = SerialDigits(identityOrImage);
    if (digits.size() < size_t(2 * map::kSerialBytes)) return {};
    const auto bytes = HexToBytes(digits);
    if (!bytes) return {};
    std::string out;
    for (uint8_t b : *bytes) out.push_back(b >= 0x20 && b < 0x7F ? char(b) : '?');
    return out;
}

bool BlankSerial(std::string_view imageOrIdentity) {
    const std::string digits = SerialDigits(imageOrIdentity);
    if (digits.size() < size_t(2 * map::kSerialBytes)) return true;
    for (const char* blank : {"00", "FF", "20", "30"}) {
        bool all = true;
        for (int k = 0; k < map::kSerialBytes && all; ++k) all = digits.compare(2 * k, 2, blank) == 0;
        if (all) return true;
    }
    return false;
}

} // namespace zr
