#include "image/image_origin.h"

#include "image/default_image.h"
#include "image/hex.h"
#include "image/identity.h"
#include "image/memory_map.h"
#include "image/sections.h"

namespace zr {

DamageMark MarkOfImage(std::string_view image) {
    const auto bytes = Image::FromText(image);
    if (!bytes || FailingChecks(*bytes).empty()) return {};
    return {*bytes, false};
}

DamageMark AfterEdit(DamageMark mark) {
    if (mark.damaged()) mark.edited = true;
    return mark;
}

DamageMark AfterConfirmedWrite(DamageMark mark) { return mark.edited ? DamageMark{} : mark; }

bool IsTemplate(const Image& image) {
    static const Image builtIn = *Image::FromText(DefaultImage());
    for (int k = 0; k < kIdentityBytes + kAlignmentBytes - 1; ++k) {
        if (k == kIdentityBytes - 1) continue; // the identity checksum
        uint8_t mask = 0xFF;
        if (k == map::kSysDev.byte) mask = uint8_t(~map::kSysDev.mask);
        if ((image[k] & mask) != (builtIn[k] & mask)) return false;
    }
    return true;
}

bool IsTemplate(std::string_view image) {
    const auto bytes = Image::FromText(image);
    return bytes && IsTemplate(*bytes);
}

ImageOrigin OriginOfRead(std::string_view image) {
    return {ImageSource::Radio, SerialDigits(image), MarkOfImage(image)};
}

ImageOrigin OriginOfFile(std::string_view image) {
    return {IsTemplate(image) ? ImageSource::Template : ImageSource::File, SerialDigits(image), MarkOfImage(image)};
}

bool IsThisRadiosOwn(const ImageOrigin& origin, std::string_view radioIdentity) {
    return origin.source != ImageSource::Template && !BlankSerial(origin.serial) && !BlankSerial(radioIdentity) &&
           origin.serial == SerialDigits(radioIdentity);
}

} // namespace zr
