// Whose alignment a write puts into a radio. A radio's trims (power x3, squelch level, maximum volume,
// deviation, oscillator) are its factory calibration: an image made on another radio, a template or the
// built-in data must not replace them unless the user says so.
//
//   where the image came from (ImageOrigin)                   user chose the image's   -> the radio gets
//   read or opened with this radio's serial, not blank        either                      the image as is
//   another radio / blank serial / a template                 no                          its own alignment kept
//   another radio / blank serial / a template                 yes                         the image's alignment
//
// The serial number that counts is the one the image bore when it came in, not the one in its bytes now:
// a write merges the radio's identity into what it sends, and that must not make the data the radio's.
//
// What "its own alignment" is: the whole alignment section (bytes 18-62: the seven trims and the bytes no
// editor shows, which are calibration too) except the system deviation bit (byte 58 bit 4, a setting),
// and the maximum volume (byte 81, in the options section). The checksums of the alignment section, the
// options section and the image are sealed again where they held before.
#pragma once

#include <string>
#include <string_view>

#include "image/identity.h"
#include "image/image.h"
#include "image/image_origin.h"
#include "image/result.h"

namespace zr {

enum class AlignmentWrite {
    AsIs,           // the image came from this very radio: written as it is
    KeepRadios,     // another radio's image, a template or built-in data: the radio keeps its own
    ImagesByChoice, // another radio's image, and the user chose to write its alignment
};

// Bytes 0-95 of the radio (blocks 96-101) hold everything the rule needs.
constexpr int kAlignmentHeadBytes = 96;
constexpr int kAlignmentFirstBlock = 97; // the identity block (96) comes with ReadModel
constexpr int kAlignmentLastBlock = 101;

// The rule. radioIdentity: a digit text that begins with the radio's serial number.
AlignmentWrite DecideAlignment(const ImageOrigin& origin, std::span<const uint8_t> radioIdentity, bool userChoseImages);

// The image with the radio's alignment in place of its own (radioHead: at least kAlignmentHeadBytes of the
// radio). The digit form fails when either text is too short or not hexadecimal.
Image KeepRadioAlignment(Image image, std::span<const uint8_t> radioHead);
Result<std::string> KeepRadioAlignment(std::string_view image, std::string_view radioHead);

// The seven trims as the window shows them.
struct Trims {
    int power[3] = {0, 0, 0}; // low, middle, high
    int squelch = 0, maxVolume = 0, deviation = 0, oscillator = 0;
    bool operator==(const Trims&) const = default;
};
Trims TrimsOf(std::span<const uint8_t> imageOrHead);
// "power 44/106/30, squelch 4, max volume 245, deviation 9, oscillator 88" (English) or the Chinese form.
std::string TrimsText(const Trims& t, bool chinese);

} // namespace zr
