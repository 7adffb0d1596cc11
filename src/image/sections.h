// The memory image split into its sections, and the sealing and reassembly that put it back together.
//
//  byte 0        18          64           97          125                    125+3+18n
//  | identity(18) | align(46) | options(33) | banner(28) | channels 3+18n      | signalling 3+23m | FF fill..
//    ck @17         ck @63      ck @96                     head: mark,n,ck       head: mark,m,ck
//                                  @88-89: radio address of the signalling section (low 12 bits)
//  byte 489: whole-image checksum (always inside the fill: the sections end by byte 487)
#pragma once

#include <string>
#include <string_view>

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

// The section values the main window keeps between a split and the next reassembly (digit texts).
struct Sections {
    std::string imageText; // the image without line breaks, as last split
    std::string identity, alignment, options, banner, channel, signalling;
    std::string tail;      // after the signalling section; shown only, never written back
    int channelCount = 0;  // as found in the image (not limited to 16)
    int signallingCount = 0; // held to 3; 0 with no section (fill where its head would be)
    bool operator==(const Sections&) const = default;
};

// Splits a memory text (line breaks ignored). Short or malformed texts give short sections; callers
// that write to a radio or a file check IsValidImage first.
Sections ReadDistinguish(std::string_view memoryText);

// Sealing: checksum byte set to 00, then RepairCount of the whole section written there.
void SealChecksumAt(std::string& sectionText, int checksumByte);
void FixIdentityChecksum(std::string& identity);
void FixAlignmentChecksum(std::string& alignment);
void FixOptionsChecksum(std::string& options);
void FixChannelChecksum(std::string& channel);
void FixSignallingChecksum(std::string& signalling);
void FixImageChecksum(std::string& imageText);

// Writes the signalling section's radio address into the options section, then seals all five sections.
void SealSections(Sections& s);
// Seals, joins, fills with FF to 512 bytes and seals byte 489; returns the new memory text.
std::string AssembleImage(Sections& s);

// Developer view of a transfer image: 250 chars, 6 chars, channelCount lines of 36, then the rest.
std::string FormatImageLines(std::string_view transferImage, int channelCount);

// Checksum state of an image for read-outs and checks.
struct ChecksumReport {
    bool identity, alignment, options, channel, signalling, image;
    bool signallingAddress; // bytes 88-89 point at the signalling section
    bool allHold() const {
        return identity && alignment && options && channel && signalling && image && signallingAddress;
    }
};
ChecksumReport CheckImage(std::string_view memoryText);

} // namespace zr
