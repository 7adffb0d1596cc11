#include "link/frame.h"

#include "image/hex.h"

namespace zr {

std::vector<uint8_t> FrameBytes(std::string_view txData) {
    const std::string check = RepairCount(txData);
    // Sized once and written in place: the virtual radio frames every reply with this.
    std::vector<uint8_t> out(1 + txData.size() + check.size());
    uint8_t* p = out.data();
    *p++ = kFrameStart;
    for (char c : txData) *p++ = static_cast<uint8_t>(kDigitByteBase + (HexValue(c) & 0xF));
    for (char c : check) *p++ = static_cast<uint8_t>(kDigitByteBase + (HexValue(c) & 0xF));
    return out;
}

std::vector<uint8_t> HexDataBytes(std::string_view txData) {
    auto bytes = HexToBytes(txData);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

void AppendRxHex(std::string& rxHex, std::span<const uint8_t> bytes) {
    // Sized once and written in place: this runs for every byte the radio sends.
    const size_t at = rxHex.size();
    rxHex.resize(at + 2 * bytes.size());
    char* out = rxHex.data() + at;
    for (uint8_t b : bytes) {
        *out++ = HexDigit(b >> 4);
        *out++ = HexDigit(b);
    }
}

std::string ReMergeHex(std::string_view txData) {
    std::string out;
    // 1-based positions 4, 6, ..., len - 4 are 0-based 3, 5, ..., len - 5.
    for (size_t pos = 4; pos + 4 <= txData.size(); pos += 2) out.push_back(txData[pos - 1]);
    return out;
}

std::string BlockDataFromReply(std::string_view rxHex) {
    // The same digits as ReMergeHex of the 70 characters from character 51: the low digit of each of
    // received bytes 27-58. Their high digit must be 3 (0x30-0x3F).
    constexpr size_t kFirstData = 52;
    constexpr size_t kDataBytes = 32;
    if (rxHex.size() < kFirstData + 2 * kDataBytes) return {};
    std::string out;
    out.reserve(kDataBytes);
    for (size_t i = kFirstData; i < kFirstData + 2 * kDataBytes; i += 2) {
        if (rxHex[i] != '3') return {};
        out.push_back(rxHex[i + 1]);
    }
    return out;
}

} // namespace zr
