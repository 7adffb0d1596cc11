/*
 * Applies the write policy as pure functions over bytes. CheckWriteOrder vets the serial text
 * first. PlanWrite copies the image, overlays the radio's identity block and any armed serial, and
 * then lets DecideAlignment choose whether the radio's trims replace the image's. RefuseBackup
 * compares the serial digits of the backup and the radio.
 */
#include "image/write_policy.h"

#include "image/hex.h"
#include "image/identity.h"
#include "image/sections.h"

namespace zr {

namespace {
constexpr int kIdentityBlockBytes = 16; // one block: what ReadModel answers

bool AllHex(std::string_view s) {
    for (char c : s)
        if (!IsHexDigit(c)) return false;
    return true;
}
} // namespace

Result<void> CheckWriteOrder(const WriteOrder& order) {
    const std::string& serial = order.serialNoHex;
    // An empty serial passes as not armed; more than 20 hex digits also passes, and only the first
    // 20 are used.
    if (!serial.empty() && (serial.size() < 20 || !AllHex(serial)))
        return Fail("the new serial number is not 20 hexadecimal digits; nothing was sent");
    return Ok();
}

WritePlan PlanWrite(const Image& image, const WriteOrder& order, std::span<const uint8_t> radioHead) {
    WritePlan plan{image, AlignmentWrite::AsIs};
    MergeRadioHeader(plan.image, radioHead, order.serialNoHex);
    plan.alignment = DecideAlignment(order.origin, radioHead, order.writeAlignment);
    if (plan.alignment == AlignmentWrite::KeepRadios) plan.image = KeepRadioAlignment(plan.image, radioHead);
    return plan;
}

std::optional<std::string> RefuseBackup(std::string_view backup, const WriteOrder& order,
                                        std::string_view radioIdentity) {
    // A backup of another radio would give this one another's serial number and calibration.
    if (order.otherRadio || SerialDigits(backup) == SerialDigits(radioIdentity)) return std::nullopt;
    return "the backup is of radio " + SerialTextOf(backup) + ", but this radio is " + SerialTextOf(radioIdentity) +
           "; nothing was written";
}

void MergeRadioHeader(Image& image, std::span<const uint8_t> radioHeaderBlock, std::string_view serialNoHex) {
    // radioHeaderBlock must hold at least 16 bytes.
    for (int k = 0; k < kIdentityBlockBytes; ++k) image[k] = radioHeaderBlock[size_t(k)];
    // Twenty digits give ten bytes, which overwrite image bytes 0-9; if HexToBytes rejects the
    // text, the radio's serial stays.
    if (const auto serial = HexToBytes(serialNoHex.substr(0, 20)); serial && !serialNoHex.empty())
        for (size_t k = 0; k < serial->size(); ++k) image[int(k)] = (*serial)[k];
    SealSection(image, 0, kIdentityBytes, kIdentityBytes - 1);
}

} // namespace zr
