// Whose alignment a write puts into a radio. A radio's trims (power x3, squelch level, maximum volume,
// deviation, oscillator) are its factory calibration: an image made on another radio, a template or the
// built-in data must not replace them unless the user says so.
//
//   image serial vs the radio's (read at the write's start)   user chose the image's   -> the radio gets
//   equal, not blank, image not built-in                      either                      the image as is
//   different / blank / built-in image                        no                          its own alignment kept
//   different / blank / built-in image                        yes                         the image's alignment
//
// What "its own alignment" is: the whole alignment section (bytes 18-62: the seven trims and the bytes no
// editor shows, which are calibration too) except the system deviation bit (byte 58 bit 4, a setting),
// and the maximum volume (byte 81, in the options section). The checksums of the alignment section, the
// options section and the image are sealed again where they held before.
#pragma once

#include <string>
#include <string_view>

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

// The serial number bytes carry no radio's number: all 00, FF, spaces or "0".
bool BlankSerial(std::string_view imageOrIdentity);

// The rule. imageSerialSource and radioIdentity are digit texts that begin with the serial number
// (an image, an identity section or block). builtIn: the data was not read or opened in this run.
AlignmentWrite DecideAlignment(std::string_view imageSerialSource, std::string_view radioIdentity, bool builtIn,
                               bool userChoseImages);

// The image with the radio's alignment in place of its own (radioHead: at least kAlignmentHeadBytes of the
// radio as digits). Fails when either text is too short or not hexadecimal.
Result<std::string> KeepRadioAlignment(std::string_view image, std::string_view radioHead);

// The seven trims as the window shows them.
struct Trims {
    int power[3] = {0, 0, 0}; // low, middle, high
    int squelch = 0, maxVolume = 0, deviation = 0, oscillator = 0;
    bool operator==(const Trims&) const = default;
};
Trims TrimsOf(std::string_view imageOrHead);
// "power 44/106/30, squelch 4, max volume 245, deviation 9, oscillator 88" (English) or the Chinese form.
std::string TrimsText(const Trims& t, bool chinese);

} // namespace zr
