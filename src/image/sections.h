// The memory image split into its sections, and the sealing and reassembly that put it back together.
//
//  byte 0        18          64           97          125                    125+3+18n
//  | identity(18) | align(46) | options(33) | banner(28) | channels 3+18n      | signalling 3+23m | FF fill..
//    ck @17         ck @63      ck @96                     head: mark,n,ck       head: mark,m,ck
//                                  @88-89: radio address of the signalling section (low 12 bits)
//  byte 489: whole-image checksum (always inside the fill: the sections end by byte 487)
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/image.h"
#include "image/tones.h"

namespace zr {

constexpr int kIdentityBytes = 18;
constexpr int kAlignmentBytes = 46;
constexpr int kOptionsBytes = 33;
constexpr int kBannerBytes = 28;
constexpr int kChannelSectionStart = 125;
constexpr int kChannelRecordBytes = 18;
constexpr int kSignallingRecordBytes = 23;
constexpr int kSectionHeadBytes = 3;
constexpr int kMaxChannels = 16;
constexpr int kMaxSignalling = 3;
constexpr int kImageChecksumByte = 489;
constexpr int kSignallingAddressByte = 88; // options section byte 24, low nibble, and byte 25
constexpr int kRadioBaseAddress = 0x600;

using Bytes = std::vector<uint8_t>;

// The section values the main window keeps between a split and the next reassembly.
struct Sections {
    std::optional<Image> image; // the whole image as last split or assembled; nullopt for a short split
    Bytes identity, alignment, options, banner, channel, signalling;
    Bytes tail;               // after the signalling section; shown only, never written back
    int channelCount = 0;     // as found in the image (not limited to 16)
    int signallingCount = 0;  // held to 3; 0 with no section (fill where its head would be)
    bool operator==(const Sections&) const = default;
};

Sections ReadDistinguish(const Image& image);
// A split of however many bytes there are: a short run gives short sections (the developer panel shows
// the blocks of what was typed, whole or not).
Sections ReadDistinguish(std::span<const uint8_t> bytes);

// Sealing: checksum byte set to 00, then the checksum of the whole section written there. A section too
// short to hold its checksum byte is left as it is.
void SealChecksumAt(Bytes& section, int checksumByte);

// Writes the signalling section's radio address into the options section and the number of entries it
// holds into its head, then seals all five sections.
void SealSections(Sections& s);
// Seals, joins, fills with FF to 512 bytes and seals byte 489; returns the new image.
Image AssembleImage(Sections& s);

// Developer view of a transfer image: 250 chars, 6 chars, channelCount lines of 36, then the rest.
std::string FormatImageLines(std::string_view transferImage, int channelCount);

// The checks an image must pass before it goes into a radio (the radio checks none of it itself): the six
// checksums, the signalling address, and counts that keep both sections inside the image.
struct ChecksumReport {
    bool identity, alignment, options, channel, signalling, image;
    bool signallingAddress; // bytes 88-89 point at the signalling section
    bool channelCount;      // 0 to 16 channels
    bool signallingCount;   // 0 to 3 entries, the section wholly before the image checksum (byte 489)
    int channelsHeld = 0;   // the count bytes as they stand (-1 when not readable)
    int signallingHeld = 0; // -1 with no section (fill where its head would be)
    bool signallingPastEnd = false; // the channel count puts the signalling section beyond the image
    bool allHold() const {
        return identity && alignment && options && channel && signalling && image && signallingAddress &&
               channelCount && signallingCount;
    }
};
// Computed over the bytes. A text that is not 1024 digits holds no check.
ChecksumReport CheckImage(const Image& image);
ChecksumReport CheckImage(std::string_view memoryText);

// What fails, in `lang` ("the identity checksum, the channel count (17)"); empty when every check holds.
// Every door that takes an image in or sends one out names failures with this.
std::string FailingChecks(const ChecksumReport& report, Language lang = Language::English);
std::string FailingChecks(const Image& image, Language lang = Language::English);
std::string FailingChecks(std::string_view memoryText, Language lang = Language::English);

} // namespace zr
