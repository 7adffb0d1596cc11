#include "image/radio_model.h"

#include <algorithm>

#include "image/bilingual.h"
#include "image/hex.h"
#include "image/memory_map.h"
#include "image/settings_table.h"

namespace zr {

namespace {

constexpr int kAlignmentStart = kIdentityBytes;
constexpr int kOptionsStart = kIdentityBytes + kAlignmentBytes;
namespace rec = map::record;

struct SectionRef {
    const std::string& text;
    int start;
    uint8_t at(int imageByte) const { return ByteAt(text, imageByte - start).value_or(0); }
};

void Put(std::string& text, int start, int imageByte, uint8_t value) { SetByte(text, imageByte - start, value); }

std::string RecordField(std::string_view record, int byte, int width) {
    if (record.size() < size_t(2 * (byte + width))) return {};
    return std::string(record.substr(size_t(2 * byte), size_t(2 * width)));
}

void PutField(std::string& record, int byte, std::string_view digits) {
    if (record.size() >= size_t(2 * byte) + digits.size()) record.replace(size_t(2 * byte), digits.size(), digits);
}

std::string SerialText(std::string_view identity) {
    std::string out;
    for (int k = map::kSerial; k < map::kSerial + map::kSerialBytes; ++k) {
        const auto c = ByteAt(identity, k);
        // The radio holds printable ASCII here; anything else is shown as '?' rather than garbage.
        out.push_back(c && *c >= 0x20 && *c < 0x7F ? char(*c) : '?');
    }
    return out;
}

} // namespace

RadioSettings DecodeSettings(const Sections& s, bool* plDevKnown) {
    const SectionRef al{s.alignment, kAlignmentStart}, op{s.options, kOptionsStart};
    RadioSettings r;
    if (plDevKnown) *plDevKnown = true;
    for (const SettingField& f : SettingFields()) {
        if (f.inRecord) continue;
        const uint8_t byte = f.at.byte < kOptionsStart ? al.at(f.at.byte) : op.at(f.at.byte);
        const auto value = DecodeSettingByte(f, byte);
        // PL deviation bits 00 leave the list as the system deviation just set it: its first entry.
        if (!value && f.id == Setting::PlDev && plDevKnown) *plDevKnown = false;
        SetSettingValue(r, f.id, value.value_or(0));
    }
    return r;
}

void EncodeSettings(const RadioSettings& v, std::string& alignment, std::string& options) {
    for (const SettingField& f : SettingFields()) {
        if (f.inRecord) continue;
        const bool inAlignment = f.at.byte < kOptionsStart;
        std::string& text = inAlignment ? alignment : options;
        const int start = inAlignment ? kAlignmentStart : kOptionsStart;
        const uint8_t byte = SectionRef{text, start}.at(f.at.byte);
        Put(text, start, f.at.byte, EncodeSettingByte(f, byte, SettingValue(v, f.id)));
    }
}

std::optional<DecodedRadio> DecodeImage(std::string_view memoryText, Language lang) {
    const auto image = NormalizeImage(memoryText);
    if (!image) return std::nullopt;
    DecodedRadio d;
    d.sections = ReadDistinguish(*image);
    const Sections& s = d.sections;
    d.serial = SerialText(s.identity);
    d.version = RecordField(s.identity, map::kVersionMajor, 1) + "." + RecordField(s.identity, map::kVersionMinor, 1);
    d.settings = DecodeSettings(s, &d.plDevKnown);
    d.channelsShown = std::min(s.channelCount, kMaxChannels);
    for (int i = 1; i <= d.channelsShown; ++i) {
        const std::string_view record =
            std::string_view(s.channel).substr(std::min(s.channel.size(), size_t(6 + 36 * (i - 1))), 36);
        if (record.size() < 36) {
            d.channelsShown = i - 1;
            break;
        }
        const uint8_t b14 = *ByteAt(record, rec::kPower);
        if (i == 1) {
            for (const SettingField& f : SettingFields())
                if (f.inRecord) SetSettingValue(d.settings, f.id, DecodeSettingByte(f, *ByteAt(record, f.at.byte)).value_or(0));
            d.channelOneKnown = true;
        }
        const uint8_t flags = *ByteAt(record, rec::kFlags);
        const std::string_view codes = record.substr(size_t(2 * rec::kToneCodes), 8);
        ChannelRow& row = d.grid[size_t(i - 1)];
        row.rxFreq = DecodeFrequency(record.substr(size_t(2 * rec::kRx), 6), FreqKind::Receive);
        const std::string_view tx = record.substr(size_t(2 * rec::kTx), 6);
        row.txFreq = tx == "FFFFFF" ? std::string() : DecodeFrequency(tx, FreqKind::Transmit);
        row.rxTone = DecodeTone(codes, flags, FreqKind::Receive, lang);
        row.txTone = DecodeTone(codes, flags, FreqKind::Transmit, lang);
        row.power = DecodePower(b14 >> 4, lang);
        row.rxSignal = DecodeSignallingNumber(*ByteAt(record, rec::kRxSignal), lang);
        row.txSignal = DecodeSignallingNumber(*ByteAt(record, rec::kTxSignal), lang);
    }
    return d;
}

namespace {
// The two halves around the channel number, and the tail both questions share.
constexpr Bilingual kChannelWord{"信道", "Channel "};
constexpr Bilingual kCannotBeEmpty{"不能为空！\r\n", " cannot be empty!\r\n"};
constexpr Bilingual kDeleteFromTheEnd{"若要删除信道请从尾部开始删除！\r\n",
                                      "To delete channels, delete them from the last one backwards.\r\n"};
constexpr Bilingual kFilledIn{"已为您补入初始随机频率~_~\r\n频率在您下次读频时显示~_~！是否继续？",
                              "A starting frequency has been filled in for it.\r\n"
                              "You will see it the next time you read the radio. Continue?"};
} // namespace

std::string EmptyTableQuestion(Language lang) {
    return std::string(kChannelWord.in(lang)) + "1" + kCannotBeEmpty.in(lang) + kFilledIn.in(lang);
}

std::string EmptyChannelQuestion(int channel, Language lang) {
    return std::string(kChannelWord.in(lang)) + std::to_string(channel) + kCannotBeEmpty.in(lang) +
           kDeleteFromTheEnd.in(lang) + kFilledIn.in(lang);
}

namespace {

void EncodeRecord(std::string& record, const ChannelRow& row, const RadioSettings& settings) {
    // A field the encoder cannot form keeps the digits it had.
    if (auto f = EncodeFrequency(row.rxFreq, FreqKind::Receive)) PutField(record, rec::kRx, *f);
    if (row.txFreq.empty()) PutField(record, rec::kTx, "FFFFFF");
    else if (auto f = EncodeFrequency(row.txFreq, FreqKind::Transmit)) PutField(record, rec::kTx, *f);
    SetByte(record, rec::kFlags, ToneTypesToFlags(row.rxTone, row.txTone));
    PutField(record, rec::kRxCode, ToneTextToCode(row.rxTone, FreqKind::Receive));
    PutField(record, rec::kTxCode, ToneTextToCode(row.txTone, FreqKind::Transmit));
    uint8_t b14 = ByteAt(record, rec::kPower).value_or(0);
    const uint8_t power = uint8_t(EncodePower(b14 >> 4, row.power) << 4);
    b14 = uint8_t((b14 & ~rec::kPowerBits) | (power & rec::kPowerBits));
    SetByte(record, rec::kPower, b14);
    if (auto n = EncodeSignallingNumber(row.rxSignal)) SetByte(record, rec::kRxSignal, *n);
    if (auto n = EncodeSignallingNumber(row.txSignal)) SetByte(record, rec::kTxSignal, *n);
    // VOX and power save go into every record; the decoder reads them from channel 1.
    for (const SettingField& f : SettingFields())
        if (f.inRecord)
            SetByte(record, f.at.byte, EncodeSettingByte(f, ByteAt(record, f.at.byte).value_or(0), SettingValue(settings, f.id)));
}

} // namespace

Result<EncodedImage> EncodeImage(const Sections& current, const RadioSettings& settings, const ChannelGrid& grid,
                                 const EncodeQuestion& ask, Language lang) {
    if (!IsValidImage(current.imageText))
        return Fail("The memory image is not 1024 hexadecimal digits; nothing was changed.");
    EncodedImage result;
    Sections s = current;
    EncodeSettings(settings, s.alignment, s.options);
    // A damaged image can hold a channel count so large that its signalling section was cut off by the
    // end of the image. Keep the entries that are whole and count only those, so that the image written
    // splits back into the same sections.
    const size_t wholeEntries = s.signalling.size() < 6 ? 0 : (s.signalling.size() - 6) / 46;
    if (s.signalling.size() < 6) s.signalling = "5A0000";
    if (wholeEntries < size_t(s.signallingCount)) {
        s.signallingCount = int(wholeEntries);
        s.signalling.resize(6 + 46 * wholeEntries);
        SetByte(s.signalling, 1, uint8_t(wholeEntries));
    }

    const std::string& oldSection = current.channel;
    const int oldCount = ByteAt(oldSection, 1).value_or(0);
    int newCount = 0;
    for (int r = 1; r <= kMaxChannels; ++r)
        if (!grid[size_t(r - 1)].rxFreq.empty()) newCount = r;

    const bool emptyTable = newCount == 0;
    std::string section = "2AFFFF";
    for (int i = 1; i <= newCount; ++i) section += ByteHex(uint8_t(i)) + std::string(kDefaultChannelRecord + 2);
    if (newCount == 0) {
        newCount = 1;
        section += kDefaultChannelRecord;
        if (!ask(EmptyTableQuestion(lang))) {
            // The user stopped: nothing of the image changes.
            return Fail();
        }
    }
    for (int i = 1; i <= std::min(newCount, oldCount); ++i) {
        const size_t at = size_t(6 + 36 * (i - 1));
        if (oldSection.size() >= at + 36) section.replace(at, 36, oldSection.substr(at, 36));
    }
    SetByte(section, 1, uint8_t(newCount));
    s.channelCount = newCount;
    for (int i = 1; i <= newCount; ++i) {
        const ChannelRow& row = grid[size_t(i - 1)];
        if (row.rxFreq.empty()) {
            // The empty table's channel 1 was asked about just above.
            if (!emptyTable && !ask(EmptyChannelQuestion(i, lang))) result.declined = true;
            continue;
        }
        std::string record = section.substr(size_t(6 + 36 * (i - 1)), 36);
        EncodeRecord(record, row, settings);
        section.replace(size_t(6 + 36 * (i - 1)), 36, record);
    }
    s.channel = section.substr(0, size_t(2 * (kSectionHeadBytes + kChannelRecordBytes * newCount)));
    result.memory = AssembleImage(s);
    result.sections = std::move(s);
    return result;
}

std::string SerialTextOf(std::string_view identityOrImage) {
    std::string digits;
    for (char c : identityOrImage)
        if (c != '\r' && c != '\n') digits.push_back(c);
    if (digits.size() < 20) return {};
    const auto bytes = HexToBytes(digits.substr(0, 20));
    if (!bytes) return {};
    std::string out;
    for (uint8_t b : *bytes) out.push_back(b >= 0x20 && b < 0x7F ? char(b) : '?');
    return out;
}

} // namespace zr
