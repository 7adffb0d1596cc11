#include "image/write_policy.h"

#include "image/hex.h"
#include "image/identity.h"
#include "image/sections.h"

namespace zr {

namespace {
constexpr size_t kIdentityBlockDigits = 32; // one block of 16 bytes: what ReadModel answers

bool AllHex(std::string_view s) {
    for (char c : s)
        if (!IsHexDigit(c)) return false;
    return true;
}
} // namespace

Result<void> CheckWriteOrder(const WriteOrder& order) {
    const std::string& serial = order.serialNoHex;
    if (!serial.empty() && (serial.size() < 20 || !AllHex(serial)))
        return Fail("the new serial number is not 20 hexadecimal digits; nothing was sent");
    return Ok();
}

WritePlan PlanWrite(std::string_view image, const WriteOrder& order, std::string_view radioHead) {
    WritePlan plan{std::string(image), AlignmentWrite::AsIs};
    MergeRadioHeader(plan.image, radioHead, order.serialNoHex);
    plan.alignment = DecideAlignment(order.origin, radioHead, order.writeAlignment);
    if (plan.alignment == AlignmentWrite::KeepRadios) {
        // Both texts were checked whole before, so the merge cannot fail here.
        if (auto kept = KeepRadioAlignment(plan.image, radioHead)) plan.image = *kept;
    }
    return plan;
}

std::optional<std::string> RefuseBackup(std::string_view backup, const WriteOrder& order,
                                        std::string_view radioIdentity) {
    // A backup of another radio would give this one another's serial number and calibration.
    if (order.otherRadio || SerialDigits(backup) == SerialDigits(radioIdentity)) return std::nullopt;
    return "the backup is of radio " + SerialTextOf(backup) + ", but this radio is " + SerialTextOf(radioIdentity) +
           "; nothing was written";
}

std::string MergeRadioHeader(std::string& image, std::string_view radioHeaderBlock, std::string_view serialNoHex) {
    std::string header(radioHeaderBlock.substr(0, kIdentityBlockDigits));
    if (!serialNoHex.empty()) header.replace(0, 20, serialNoHex.substr(0, 20));
    std::string identity = header + image.substr(kIdentityBlockDigits, 2 * kIdentityBytes - kIdentityBlockDigits);
    FixIdentityChecksum(identity);
    image.replace(0, identity.size(), identity);
    return identity;
}

} // namespace zr
