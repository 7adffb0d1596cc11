/*
 * Decodes an image's sections into settings and a channel grid, and encodes them back. DecodeImage
 * splits the image with ReadDistinguish. It reads the settings from the alignment and options
 * sections, VOX and power save from channel 1's record, and one grid row from each whole record.
 * EncodeImage starts from those sections and writes the settings. It trims a cut-off signalling
 * section and asks once about empty channels before the last filled one. It then rebuilds the
 * channel section and reassembles the image. A record whose row and record-held settings are
 * unchanged is copied byte for byte.
 */
#include "image/radio_model.h"

#include <algorithm>
#include <vector>

#include "image/bilingual.h"
#include "image/hex.h"
#include "image/identity.h"
#include "image/memory_map.h"
#include "image/settings_table.h"

namespace zr {

namespace {

// Field positions are absolute image offsets; these starts turn them into indexes within the
// alignment or options bytes.
constexpr int kAlignmentStart = kIdentityBytes;
constexpr int kOptionsStart = kIdentityBytes + kAlignmentBytes;
namespace rec = map::record;

// A section's byte by its position in the image; 0 past the section's end.
struct SectionRef {
    const Bytes& bytes;
    int start;
    uint8_t at(int imageByte) const {
        // A position before start wraps to a huge size_t, so this one test rejects positions both
        // before the section and past its end.
        const size_t k = size_t(imageByte - start);
        return k < bytes.size() ? bytes[k] : 0;
    }
};

void Put(Bytes& bytes, int start, int imageByte, uint8_t value) {
    const size_t k = size_t(imageByte - start);
    // Same wraparound bound as SectionRef::at: a position outside a short section is silently not
    // written.
    if (k < bytes.size()) bytes[k] = value;
}

using Record = std::span<const uint8_t>;
uint16_t Word(Record record, int byte) { return uint16_t(record[size_t(byte)] << 8 | record[size_t(byte + 1)]); }

// One grid row as the record reads.
ChannelRow RowOfRecord(Record record, Language lang) {
    ChannelRow row;
    const uint8_t flags = record[rec::kFlags];
    row.rxFreq = DecodeFrequency(record.subspan(rec::kRx, 3), FreqKind::Receive);
    const Record tx = record.subspan(rec::kTx, 3);
    // FF FF FF marks no transmit frequency and decodes as an empty cell.
    row.txFreq = tx[0] == 0xFF && tx[1] == 0xFF && tx[2] == 0xFF ? std::string() : DecodeFrequency(tx, FreqKind::Transmit);
    row.rxTone = DecodeTone(Word(record, rec::kRxCode), flags, FreqKind::Receive, lang);
    row.txTone = DecodeTone(Word(record, rec::kTxCode), flags, FreqKind::Transmit, lang);
    row.power = DecodePower(record[rec::kPower] >> 4, lang);
    row.rxSignal = DecodeSignallingNumber(record[rec::kRxSignal], lang);
    row.txSignal = DecodeSignallingNumber(record[rec::kTxSignal], lang);
    return row;
}

// The row says what the record already says: unless a setting kept in every record changed, the record
// is left byte for byte, bits no editor shows included. Encoding it again would turn those bits into
// what the editors can show.
bool RowSaysSo(Record record, const ChannelRow& row) {
    // Checked in both languages because the grid may have been decoded in either; a row matching
    // neither is encoded again.
    return row == RowOfRecord(record, Language::Chinese) || row == RowOfRecord(record, Language::English);
}

// VOX and power save as given differ from what the image's channel 1 says (the decoder reads them there).
bool RecordSettingsChanged(const Bytes& channelSection, const RadioSettings& settings) {
    // A section too short to hold channel 1 counts as changed, so every record is encoded again.
    if (channelSection.size() < size_t(kSectionHeadBytes + kChannelRecordBytes)) return true;
    const Record first = Record(channelSection).subspan(kSectionHeadBytes, kChannelRecordBytes);
    for (const SettingField& f : SettingFields())
        if (f.inRecord && DecodeSettingByte(f, first[size_t(f.at.byte)]) != SettingValue(settings, f.id)) return true;
    return false;
}

} // namespace

RadioSettings DecodeSettings(const Sections& s, bool* plDevKnown) {
    const SectionRef al{s.alignment, kAlignmentStart}, op{s.options, kOptionsStart};
    RadioSettings r;
    if (plDevKnown) *plDevKnown = true;
    for (const SettingField& f : SettingFields()) {
        if (f.inRecord) continue;
        // Fields before the options start come from alignment, the rest from options; a position
        // past a short section reads 0.
        const uint8_t byte = f.at.byte < kOptionsStart ? al.at(f.at.byte) : op.at(f.at.byte);
        const auto value = DecodeSettingByte(f, byte);
        // PL deviation bits 00 leave the list as the system deviation just set it: its first entry.
        if (!value && f.id == Setting::PlDev && plDevKnown) *plDevKnown = false;
        // A field that does not decode is stored as 0.
        SetSettingValue(r, f.id, value.value_or(0));
    }
    return r;
}

void EncodeSettings(const RadioSettings& v, Bytes& alignment, Bytes& options) {
    for (const SettingField& f : SettingFields()) {
        if (f.inRecord) continue;
        const bool inAlignment = f.at.byte < kOptionsStart;
        Bytes& bytes = inAlignment ? alignment : options;
        const int start = inAlignment ? kAlignmentStart : kOptionsStart;
        // The current byte goes to EncodeSettingByte along with the value; for a position past a
        // short section it reads 0, and Put then drops the write.
        const uint8_t byte = SectionRef{bytes, start}.at(f.at.byte);
        Put(bytes, start, f.at.byte, EncodeSettingByte(f, byte, SettingValue(v, f.id)));
    }
}

DecodedRadio DecodeImage(const Image& image, Language lang) {
    DecodedRadio d;
    d.sections = ReadDistinguish(image);
    const Sections& s = d.sections;
    d.serial = SerialTextOf(image.bytes);
    // Major before minor: bytes 12 = 0x23 and 11 = 0x06 give "23.06".
    d.version = ByteHex(image[map::kVersionMajor]) + "." + ByteHex(image[map::kVersionMinor]);
    d.settings = DecodeSettings(s, &d.plDevKnown);
    // The head's count is capped at kMaxChannels, then cut further below when the section ends
    // before a whole record.
    d.channelsShown = std::min(s.channelCount, kMaxChannels);
    for (int i = 1; i <= d.channelsShown; ++i) {
        const size_t at = size_t(kSectionHeadBytes + kChannelRecordBytes * (i - 1));
        if (s.channel.size() < at + kChannelRecordBytes) {
            d.channelsShown = i - 1;
            break;
        }
        const Record record = Record(s.channel).subspan(at, kChannelRecordBytes);
        // Record-held settings come only from channel 1; with no channel they keep their default
        // value and channelOneKnown stays false.
        if (i == 1) {
            for (const SettingField& f : SettingFields())
                if (f.inRecord) SetSettingValue(d.settings, f.id, DecodeSettingByte(f, record[size_t(f.at.byte)]).value_or(0));
            d.channelOneKnown = true;
        }
        d.grid[size_t(i - 1)] = RowOfRecord(record, lang);
    }
    return d;
}

namespace {

void PutWord(std::span<uint8_t> record, int byte, uint16_t value) {
    record[size_t(byte)] = uint8_t(value >> 8);
    record[size_t(byte + 1)] = uint8_t(value);
}

void PutField(std::span<uint8_t> record, int byte, const FrequencyField& field) {
    std::copy(field.begin(), field.end(), record.begin() + byte);
}

void EncodeRecord(std::span<uint8_t> record, const ChannelRow& row, const RadioSettings& settings) {
    // A field the encoder cannot form keeps the bytes it had.
    if (auto f = EncodeFrequency(row.rxFreq, FreqKind::Receive)) PutField(record, rec::kRx, *f);
    // An empty transmit cell stores the FF FF FF no-transmit marker.
    if (row.txFreq.empty()) PutField(record, rec::kTx, {0xFF, 0xFF, 0xFF});
    else if (auto f = EncodeFrequency(row.txFreq, FreqKind::Transmit)) PutField(record, rec::kTx, *f);
    // Tone flags and both codes are always rewritten from the row, unlike frequencies and
    // signalling numbers, which keep the old bytes when they fail to encode.
    record[rec::kFlags] = ToneTypesToFlags(row.rxTone, row.txTone);
    PutWord(record, rec::kRxCode, ToneTextToCode(row.rxTone, FreqKind::Receive));
    PutWord(record, rec::kTxCode, ToneTextToCode(row.txTone, FreqKind::Transmit));
    uint8_t b14 = record[rec::kPower];
    // EncodePower gets the old nibble and the row's text; only the 0xC0 bits of its shifted result
    // replace byte 14's, and bits 5-0 are kept.
    const uint8_t power = uint8_t(EncodePower(b14 >> 4, row.power) << 4);
    b14 = uint8_t((b14 & ~rec::kPowerBits) | (power & rec::kPowerBits));
    record[rec::kPower] = b14;
    if (auto n = EncodeSignallingNumber(row.rxSignal)) record[rec::kRxSignal] = *n;
    if (auto n = EncodeSignallingNumber(row.txSignal)) record[rec::kTxSignal] = *n;
    // VOX and power save go into every record; the decoder reads them from channel 1.
    for (const SettingField& f : SettingFields())
        if (f.inRecord) record[size_t(f.at.byte)] = EncodeSettingByte(f, record[size_t(f.at.byte)], SettingValue(settings, f.id));
}

} // namespace

std::vector<ChannelGap> ChannelGaps(const Sections& current, const ChannelGrid& grid) {
    int last = 0;
    for (int r = 1; r <= kMaxChannels; ++r)
        if (!grid[size_t(r - 1)].rxFreq.empty()) last = r;
    const Bytes& old = current.channel;
    // Byte 1 of the section head holds the channel count.
    const int oldCount = old.size() > 1 ? old[1] : 0;
    std::vector<ChannelGap> gaps;
    for (int i = 1; i <= std::max(last, 1); ++i) {
        if (!grid[size_t(i - 1)].rxFreq.empty()) continue;
        // The record the encoder keeps for it: the image's own, else the default one.
        const size_t at = size_t(kSectionHeadBytes + kChannelRecordBytes * (i - 1));
        // A gap within the old count whose record is whole reports that record's receive
        // frequency; otherwise it reports the default record's.
        const bool own = i <= oldCount && old.size() >= at + kChannelRecordBytes;
        const Record rx = own ? Record(old).subspan(at + rec::kRx, 3) : Record(kDefaultChannelRecord).subspan(rec::kRx, 3);
        gaps.push_back({i, DecodeFrequency(rx, FreqKind::Receive)});
    }
    return gaps;
}

namespace {
constexpr Bilingual kGapsCannotBeEmpty{"不能为空！\r\n", " cannot be empty!\r\n"};
constexpr Bilingual kDeleteFromTheEnd{"若要删除信道请从尾部开始删除！\r\n",
                                      "To delete channels, delete them from the last one backwards.\r\n"};
constexpr Bilingual kFilledWith{"将补入以下接收频率：", "They will be filled in with these receive frequencies: "};
constexpr Bilingual kGoOn{"\r\n是否继续？", "\r\nContinue?"};
} // namespace

std::string ChannelGapsQuestion(const std::vector<ChannelGap>& gaps, bool emptyTable, Language lang) {
    const bool zh = lang == Language::Chinese;
    std::string names, filled;
    for (size_t k = 0; k < gaps.size(); ++k) {
        const std::string n = std::to_string(gaps[k].channel);
        if (k > 0) {
            // English joins the names as "1, 2 and 3"; Chinese uses the enumeration comma
            // throughout.
            names += zh ? "、" : (k + 1 == gaps.size() ? " and " : ", ");
            filled += zh ? "，" : ", ";
        }
        names += n;
        filled += (zh ? "信道" : "channel ") + n + " " + gaps[k].rxFreq + (zh ? "" : " MHz");
    }
    std::string t = zh ? "信道" + names : (gaps.size() > 1 ? "Channels " : "Channel ") + names;
    t += kGapsCannotBeEmpty.in(lang);
    // With an empty table the only gap is channel 1, so the advice to delete from the end is left
    // out.
    if (!emptyTable) t += kDeleteFromTheEnd.in(lang);
    return t + kFilledWith.in(lang) + filled + (zh ? "。" : ".") + kGoOn.in(lang);
}

Result<EncodedImage> EncodeImage(const Sections& current, const RadioSettings& settings, const ChannelGrid& grid,
                                 const EncodeQuestion& ask, Language lang) {
    if (!current.image)
        return Fail("The memory image is not 1024 hexadecimal digits; nothing was changed.");
    EncodedImage result;
    Sections s = current;
    EncodeSettings(settings, s.alignment, s.options);
    // A damaged image can hold a channel count so large that its signalling section was cut off by the
    // end of the image. Keep the entries that are whole and count only those, so that the image written
    // splits back into the same sections.
    const size_t wholeEntries =
        s.signalling.size() < kSectionHeadBytes ? 0 : (s.signalling.size() - kSectionHeadBytes) / kSignallingRecordBytes;
    // A section too short for its head is replaced by a head whose count byte is 0.
    if (s.signalling.size() < kSectionHeadBytes) s.signalling = {0x5A, 0x00, 0x00};
    if (wholeEntries < size_t(s.signallingCount)) {
        s.signallingCount = int(wholeEntries);
        s.signalling.resize(kSectionHeadBytes + kSignallingRecordBytes * wholeEntries);
        s.signalling[1] = uint8_t(wholeEntries);
    }

    const Bytes& oldSection = current.channel;
    const int oldCount = oldSection.size() > 1 ? oldSection[1] : 0;
    int newCount = 0;
    for (int r = 1; r <= kMaxChannels; ++r)
        if (!grid[size_t(r - 1)].rxFreq.empty()) newCount = r;

    const std::vector<ChannelGap> gaps = ChannelGaps(current, grid);
    // The user stopped: nothing of the image changes.
    if (!gaps.empty() && !ask(ChannelGapsQuestion(gaps, newCount == 0, lang))) return Fail();
    // Even an empty table keeps one channel; its row is empty, so it keeps the old record or the
    // default one.
    newCount = std::max(newCount, 1);
    // Every record starts as the default with its number in byte 0, so a gap the old section never
    // had becomes a default record.
    Bytes section{0x2A, 0xFF, 0xFF};
    for (int i = 1; i <= newCount; ++i) {
        section.insert(section.end(), kDefaultChannelRecord.begin(), kDefaultChannelRecord.end());
        section[section.size() - kChannelRecordBytes] = uint8_t(i);
    }
    const auto recordAt = [](int i) { return size_t(kSectionHeadBytes + kChannelRecordBytes * (i - 1)); };
    std::vector<bool> kept(size_t(newCount) + 1, false);
    const bool settingsChanged = RecordSettingsChanged(oldSection, settings);
    // Old records are copied over the defaults for the channels both counts cover, so bytes the
    // encoder does not touch or cannot form keep their old values.
    for (int i = 1; i <= std::min(newCount, oldCount); ++i)
        if (oldSection.size() >= recordAt(i) + kChannelRecordBytes) {
            const Record old = Record(oldSection).subspan(recordAt(i), kChannelRecordBytes);
            std::copy(old.begin(), old.end(), section.begin() + long(recordAt(i)));
            kept[size_t(i)] = !settingsChanged && RowSaysSo(old, grid[size_t(i - 1)]);
        }
    section[1] = uint8_t(newCount);
    s.channelCount = newCount;
    for (int i = 1; i <= newCount; ++i) {
        const ChannelRow& row = grid[size_t(i - 1)];
        // Empty rows are gaps the user agreed to fill and keep their copied or default record;
        // kept rows stay byte for byte.
        if (row.rxFreq.empty() || kept[size_t(i)]) continue;
        EncodeRecord(std::span<uint8_t>(section).subspan(recordAt(i), kChannelRecordBytes), row, settings);
    }
    for (const ChannelGap& gap : gaps) result.filled.push_back(gap.channel);
    s.channel = std::move(section);
    // AssembleImage gets the updated sections, including the channel count set above.
    result.memory = AssembleImage(s);
    result.sections = std::move(s);
    return result;
}

} // namespace zr
