// The memory image as the editors show it, and the encoder that writes the editors back.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "image/identity.h"
#include "image/radio_settings.h"
#include "image/result.h"
#include "image/sections.h"
#include "image/tones.h"

namespace zr {

// One grid row as its cells read, in the interface language of the decode.
struct ChannelRow {
    std::string rxFreq, txFreq, rxTone, txTone, power, rxSignal, txSignal;
    bool operator==(const ChannelRow&) const = default;
};
using ChannelGrid = std::array<ChannelRow, kMaxChannels>;

struct DecodedRadio {
    Sections sections;       // the split the decode came from; the encoder starts from it
    std::string serial;      // bytes 0-9; characters outside printable ASCII shown as '?'
    std::string version;     // "23.06": byte 12 "." byte 11
    RadioSettings settings;
    bool plDevKnown = true;  // false when bits 6-5 are 00: the list keeps what it showed
    bool channelOneKnown = false; // false with no channels: VOX and power save keep what they showed
    int channelsShown = 0;   // at most 16
    ChannelGrid grid;
};

// Every image decodes.
DecodedRadio DecodeImage(const Image& image, Language lang);

// The channel-table questions of the encoder. Each gets the text in the interface language, with CR LF
// line breaks, and answers Yes (true) or No.
using EncodeQuestion = std::function<bool(const std::string& text)>;

struct EncodedImage {
    Image memory;            // the new image
    Sections sections;       // the section values after encoding
    std::vector<int> filled; // the empty channels filled in (ChannelGaps), for the editors to show
};

// An empty row the image cannot have: an empty table's channel 1, or a row below the table's last channel
// (the radio's channels have no gaps). It is filled with the channel's record from the image when it had
// one, else with the default record; rxFreq is what the filled channel receives.
struct ChannelGap {
    int channel = 0;
    std::string rxFreq;
};
std::vector<ChannelGap> ChannelGaps(const Sections& current, const ChannelGrid& grid);
// The one question about them: every gap named, with what it will be filled with.
std::string ChannelGapsQuestion(const std::vector<ChannelGap>& gaps, bool emptyTable, Language lang);

// Writes settings and grid into the sections of the last decode and reassembles the image. Fails, with
// nothing changed, for sections of no whole image (with its reason) and for No to the question about the
// table's gaps (the user has answered: no text). The gaps are asked about once, all together.
Result<EncodedImage> EncodeImage(const Sections& current, const RadioSettings& settings, const ChannelGrid& grid,
                                 const EncodeQuestion& ask, Language lang = Language::Chinese);

// The settings as bytes of the alignment and options sections (read-modify-write).
void EncodeSettings(const RadioSettings& settings, Bytes& alignment, Bytes& options);
RadioSettings DecodeSettings(const Sections& s, bool* plDevKnown = nullptr);

// The record every new channel starts from.
constexpr std::array<uint8_t, kChannelRecordBytes> kDefaultChannelRecord{
    0x01, 0x80, 0x01, 0x33, 0x81, 0x41, 0x91, 0x00, 0x00, 0x00, 0x00, 0x01, 0x22, 0x40, 0xC8, 0x00, 0x00, 0x00};


} // namespace zr
