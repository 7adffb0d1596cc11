// Where the image in hand came from, and what its checks said when it came: the one value every rule
// asks that depends on it (whose alignment a write keeps, which questions a write, save, paste or import
// asks first). It is fixed when the image comes in; the bytes may change later (an identity merge, a
// serial number typed in), its origin does not.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "image/image.h"

namespace zr {

// An image that failed its checks when it came in (opened or read). Writing it would seal the damage
// into the radio (a write recomputes every checksum), so each Write asks first (default No) until the
// user has changed the data and then confirmed a write; each Save asks while the mark stands. An image
// made from it (an edit, a paste, an import) carries the mark on.
struct DamageMark {
    std::optional<Image> arrived; // the image as it came in; none when it passed its checks
    bool edited = false;          // the user has changed the data since
    bool damaged() const { return arrived.has_value(); }
    bool operator==(const DamageMark&) const = default;
};

// The mark of an image as it comes in: damaged when any of its checks fails.
DamageMark MarkOfImage(const Image& image);
// After a change of the user's, and after a Write the user confirmed: the mark goes only when both came.
DamageMark AfterEdit(DamageMark mark);
DamageMark AfterConfirmedWrite(DamageMark mark);

enum class ImageSource {
    Template, // the built-in data, `zrtool new`, or a file whose identity and alignment are the built-in data's
    File,     // opened from a file (an image derived from it by an edit, paste or import stays one)
    Radio,    // read from the radio whose serial number is `serial`
};

struct ImageOrigin {
    ImageSource source = ImageSource::Template;
    std::string serial; // the serial number's 20 digits as the image bore them when it came in
    DamageMark damage;
    bool fromRadioOrFile() const { return source != ImageSource::Template; }
    bool operator==(const ImageOrigin&) const = default;
};

// Identity (bytes 0-16) and alignment (bytes 18-62, the system deviation bit aside: a setting) are the
// built-in data's: a template, whatever radio's serial number it bears.
bool IsTemplate(const Image& image);

ImageOrigin OriginOfRead(const Image& image);
ImageOrigin OriginOfFile(const Image& image);

// Only an image that came from this very radio is its own: never a template, never by a serial number
// the bytes took on later, never with a blank serial number on either side.
bool IsThisRadiosOwn(const ImageOrigin& origin, std::span<const uint8_t> radioIdentity);

} // namespace zr
