/*
 * Derives an image's origin and damage mark as it arrives, and decides whether an origin belongs
 * to a given radio. The mark comes only from the checks at arrival. AfterEdit and then
 * AfterConfirmedWrite move it, and only that pair clears it.
 */
#include "image/image_origin.h"

#include "image/default_image.h"
#include "image/hex.h"
#include "image/identity.h"
#include "image/memory_map.h"
#include "image/sections.h"

namespace zr {

DamageMark MarkOfImage(const Image& image) {
    if (FailingChecks(image).empty()) return {};
    return {image, false};
}

DamageMark AfterEdit(DamageMark mark) {
    if (mark.damaged()) mark.edited = true;
    return mark;
}

// Edited is only ever set on a damaged mark, so this clears only a mark that was edited and leaves
// others as they are.
DamageMark AfterConfirmedWrite(DamageMark mark) { return mark.edited ? DamageMark{} : mark; }

bool IsTemplate(const Image& image) {
    const Image& builtIn = DefaultImage();
    // Compares identity and alignment byte by byte against the built-in data, skipping the
    // identity checksum and masking out the system deviation bit.
    for (int k = 0; k < kIdentityBytes + kAlignmentBytes - 1; ++k) {
        if (k == kIdentityBytes - 1) continue; // the identity checksum
        uint8_t mask = 0xFF;
        if (k == map::kSysDev.byte) mask = uint8_t(~map::kSysDev.mask);
        if ((image[k] & mask) != (builtIn[k] & mask)) return false;
    }
    return true;
}

ImageOrigin OriginOfRead(const Image& image) {
    return {ImageSource::Radio, SerialDigits(image.bytes), MarkOfImage(image)};
}

ImageOrigin OriginOfFile(const Image& image) {
    return {IsTemplate(image) ? ImageSource::Template : ImageSource::File, SerialDigits(image.bytes), MarkOfImage(image)};
}

bool IsThisRadiosOwn(const ImageOrigin& origin, std::span<const uint8_t> radioIdentity) {
    // Uses the serial captured when the image arrived, not the image's current bytes.
    return origin.source != ImageSource::Template && !BlankSerial(origin.serial) && !BlankSerial(radioIdentity) &&
           origin.serial == SerialDigits(radioIdentity);
}

} // namespace zr
