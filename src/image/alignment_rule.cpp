/*
 * Puts a radio's own calibration into an image before a write, and reads the trims out for
 * display. DecideAlignment picks between writing the image as is, keeping the radio's alignment,
 * or writing the image's by choice. KeepRadioAlignment copies the radio's alignment bytes and
 * maximum volume into the image, keeping the image's system deviation bit, then reseals the
 * checksums that held before. TrimsOf reads the seven trims from bytes that may be short, and
 * TrimsText words them in either language.
 */
#include "image/alignment_rule.h"

#include <algorithm>

#include "image/hex.h"
#include "image/memory_map.h"
#include "image/sections.h"

namespace zr {

namespace {
constexpr int kAlignmentStart = kIdentityBytes;                          // 18
constexpr int kAlignmentChecksum = kIdentityBytes + kAlignmentBytes - 1; // 63
constexpr int kOptionsChecksum = kAlignmentChecksum + kOptionsBytes;     // 96

// Past the end it reads 0, so TrimsOf works on a short head.
int Byte(std::span<const uint8_t> bytes, int k) { return size_t(k) < bytes.size() ? bytes[size_t(k)] : 0; }
} // namespace

AlignmentWrite DecideAlignment(const ImageOrigin& origin, std::span<const uint8_t> radioIdentity, bool userChoseImages) {
    if (IsThisRadiosOwn(origin, radioIdentity)) return AlignmentWrite::AsIs;
    return userChoseImages ? AlignmentWrite::ImagesByChoice : AlignmentWrite::KeepRadios;
}

// radioHead is indexed with no bounds check, so it must hold at least kAlignmentHeadBytes. The
// checks are taken before any byte changes, because the copy itself would break them.
Image KeepRadioAlignment(Image image, std::span<const uint8_t> radioHead) {
    const ChecksumReport before = CheckImage(image);
    // Stops before kAlignmentChecksum: that byte is recomputed by SealSection, not copied.
    for (int k = kAlignmentStart; k < kAlignmentChecksum; ++k) {
        uint8_t value = radioHead[size_t(k)];
        // The system deviation shares byte 58 with the squelch level: it is a setting and follows the image.
        if (k == map::kSysDev.byte) value = uint8_t((value & ~map::kSysDev.mask) | (image[k] & map::kSysDev.mask));
        image[k] = value;
    }
    image[map::kMaxVol.byte] = radioHead[size_t(map::kMaxVol.byte)];
    // Checks that held still hold; one that failed (an image sent with --force) is left as it was.
    if (before.alignment) SealSection(image, kAlignmentStart, kAlignmentBytes, kAlignmentChecksum);
    if (before.options) SealSection(image, kAlignmentChecksum + 1, kOptionsBytes, kOptionsChecksum);
    // Sealed last because the image checksum covers the other two checksum bytes.
    if (before.image) SealSection(image, 0, kImageBytes, kImageChecksumByte);
    return image;
}

Result<std::string> KeepRadioAlignment(std::string_view image, std::string_view radioHead) {
    const auto bytes = Image::FromText(image);
    if (!bytes) return Fail("the image is not 1024 hexadecimal digits");
    // The head needs 2 * 96 = 192 digits once line breaks are removed; digits after those are
    // ignored.
    const std::string head = StripLineBreaks(radioHead);
    const auto headBytes = head.size() < size_t(2 * kAlignmentHeadBytes)
                               ? std::nullopt
                               : HexToBytes(std::string_view(head).substr(0, 2 * kAlignmentHeadBytes));
    if (!headBytes) return Fail("the radio's alignment was not read whole");
    return KeepRadioAlignment(*bytes, *headBytes).hex();
}

Trims TrimsOf(std::span<const uint8_t> hex) {
    Trims t;
    // The power trims are stored with their seven bits reversed; bit 7 is dropped.
    for (int i = 0; i < 3; ++i) t.power[i] = Reverse7Bits(uint8_t(Byte(hex, map::kPowerTrim[i].byte) & 0x7F));
    t.squelch = Byte(hex, map::kSquelch.byte) & map::kSquelch.mask;
    t.maxVolume = std::min(Byte(hex, map::kMaxVol.byte), 245);
    t.deviation = std::min(Byte(hex, map::kDevAdj.byte), 31);
    // Shown inverted and clamped: a byte of 39 shows 88, and any byte of 127 or more shows 0.
    t.oscillator = 127 - std::min(Byte(hex, map::kOscillator.byte), 127);
    return t;
}

std::string TrimsText(const Trims& t, bool chinese) {
    const auto n = [](int v) { return std::to_string(v); };
    const std::string power = n(t.power[0]) + "/" + n(t.power[1]) + "/" + n(t.power[2]);
    if (chinese)
        return "功率 " + power + "，静噪 " + n(t.squelch) + "，音量上限 " + n(t.maxVolume) + "，偏离 " +
               n(t.deviation) + "，振荡器 " + n(t.oscillator);
    return "power " + power + ", squelch " + n(t.squelch) + ", max volume " + n(t.maxVolume) + ", deviation " +
           n(t.deviation) + ", oscillator " + n(t.oscillator);
}

} // namespace zr
