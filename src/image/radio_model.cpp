#include "image/radio_model.h"

#include <algorithm>

#include "image/hex.h"
#include "image/memory_map.h"

namespace zr {

namespace {

constexpr int kAlignmentStart = kIdentityBytes;
constexpr int kOptionsStart = kIdentityBytes + kAlignmentBytes;
constexpr int kPowerTrim = map::kPowerTrim[0].byte; // 42-44
constexpr int kDevAdj = map::kDevAdj.byte;
constexpr int kOscillator = map::kOscillator.byte;
constexpr int kSquelchSysDev = map::kSquelch.byte; // also map::kSysDev
constexpr int kPlDevMic = map::kPlDev.byte;        // also map::kMicGain
constexpr int kLowBattery = map::kLowBattery.byte;
constexpr int kLights = map::kLights.byte;
constexpr int kKeyTones = map::kKeyTones.byte;
constexpr int kTot = map::kTot.byte;
constexpr int kMaxVol = map::kMaxVol.byte;
static_assert(map::kSysDev.byte == map::kSquelch.byte && map::kMicGain.byte == map::kPlDev.byte);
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
    r.devAdj = std::min<int>(al.at(kDevAdj), 31);
    r.oscillator = 127 - std::min<int>(al.at(kOscillator), 127);
    const uint8_t b58 = al.at(kSquelchSysDev);
    r.sysDev = (b58 & 0x10) ? 0 : 1;
    r.squelch = b58 & 0x0F;
    const uint8_t b67 = op.at(kPlDevMic);
    const int pl = (b67 >> 5) & 3;
    // Bits 00 leave the list as the system deviation just set it: its first entry.
    r.plDev = pl == 0 ? 0 : pl - 1;
    if (plDevKnown) *plDevKnown = pl != 0;
    r.micGain = b67 & 3;
    r.maxVol = std::min<int>(op.at(kMaxVol), 245);
    for (int i = 0; i < 3; ++i) r.power[size_t(i)] = Reverse7Bits(al.at(kPowerTrim + i));
    r.tot = op.at(kTot);
    r.tones = op.at(kKeyTones) == 0xFF;
    r.lights = op.at(kLights) == 0xFF;
    r.lowBattery = (op.at(kLowBattery) >> 4) == 1;
    return r;
}

void EncodeSettings(const RadioSettings& v, std::string& alignment, std::string& options) {
    const SectionRef al{alignment, kAlignmentStart}, op{options, kOptionsStart};
    auto clampByte = [](int x) { return uint8_t(std::clamp(x, 0, 255)); };
    Put(alignment, kAlignmentStart, kDevAdj, clampByte(v.devAdj));
    Put(alignment, kAlignmentStart, kOscillator, clampByte(127 - std::clamp(v.oscillator, 0, 127)));
    uint8_t b58 = al.at(kSquelchSysDev);
    b58 = uint8_t((b58 & ~0x10) | (v.sysDev == 0 ? 0x10 : 0));
    uint8_t b67 = op.at(kPlDevMic);
    if (v.plDev >= 0 && v.plDev <= 2) b67 = uint8_t((b67 & ~0x60) | ((v.plDev + 1) << 5));
    b67 = uint8_t((b67 & ~0x03) | (std::clamp(v.micGain, 0, 3)));
    Put(options, kOptionsStart, kMaxVol, clampByte(v.maxVol));
    for (int i = 0; i < 3; ++i)
        Put(alignment, kAlignmentStart, kPowerTrim + i, Reverse7Bits(uint8_t(std::clamp(v.power[size_t(i)], 0, 127))));
    b58 = uint8_t((b58 & 0xF0) | std::clamp(v.squelch, 0, 15));
    Put(alignment, kAlignmentStart, kSquelchSysDev, b58);
    Put(options, kOptionsStart, kPlDevMic, b67);
    Put(options, kOptionsStart, kTot, clampByte(v.tot));
    Put(options, kOptionsStart, kKeyTones, v.tones ? 0xFF : 0x00);
    Put(options, kOptionsStart, kLights, v.lights ? 0xFF : 0x00);
    const uint8_t b75 = op.at(kLowBattery);
    Put(options, kOptionsStart, kLowBattery, uint8_t((b75 & 0x0F) | (v.lowBattery ? 0x10 : 0x00)));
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
        const std::string record = s.channel.substr(std::min(s.channel.size(), size_t(6 + 36 * (i - 1))), 36);
        if (record.size() < 36) {
            d.channelsShown = i - 1;
            break;
        }
        const uint8_t b14 = *ByteAt(record, rec::kPower);
        if (i == 1) {
            d.settings.vox = (b14 >> 2) & 1;
            d.settings.powerSave = b14 & 3;
            d.channelOneKnown = true;
        }
        const uint8_t flags = *ByteAt(record, rec::kFlags);
        const std::string codes = RecordField(record, rec::kToneCodes, 4);
        ChannelRow& row = d.grid[size_t(i - 1)];
        row.rxFreq = DecodeFrequency(RecordField(record, rec::kRx, 3), FreqKind::Receive);
        const std::string tx = RecordField(record, rec::kTx, 3);
        row.txFreq = tx == "FFFFFF" ? std::string() : DecodeFrequency(tx, FreqKind::Transmit);
        row.rxTone = DecodeTone(codes, flags, FreqKind::Receive, lang);
        row.txTone = DecodeTone(codes, flags, FreqKind::Transmit, lang);
        row.power = DecodePower(b14 >> 4, lang);
        row.rxSignal = DecodeSignallingNumber(*ByteAt(record, rec::kRxSignal), lang);
        row.txSignal = DecodeSignallingNumber(*ByteAt(record, rec::kTxSignal), lang);
    }
    return d;
}

std::string EmptyTableQuestion() {
    return "信道1不能为空！\r\n已为您补入初始随机频率~_~\r\n频率在您下次读频时显示~_~！是否继续？";
}

std::string EmptyChannelQuestion(int channel) {
    return "信道" + std::to_string(channel) +
           "不能为空！\r\n若要删除信道请从尾部开始删除！\r\n已为您补入初始随机频率~_~\r\n频率在您下次读频时显示~_~！是否继续？";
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
    b14 = uint8_t((EncodePower(b14 >> 4, row.power) << 4) | (b14 & 0x0F));
    if (auto n = EncodeSignallingNumber(row.rxSignal)) SetByte(record, rec::kRxSignal, *n);
    if (auto n = EncodeSignallingNumber(row.txSignal)) SetByte(record, rec::kTxSignal, *n);
    b14 = uint8_t((b14 & 0xF8) | ((settings.vox & 1) << 2) | (settings.powerSave & 3));
    SetByte(record, rec::kPower, b14);
}

} // namespace

EncodeResult EncodeImage(const Sections& current, const RadioSettings& settings, const ChannelGrid& grid,
                         const EncodeQuestion& ask) {
    EncodeResult result;
    if (!IsValidImage(current.imageText)) {
        result.error = "The memory image is not 1024 hexadecimal digits; nothing was changed.";
        return result;
    }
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

    std::string section = "2AFFFF";
    for (int i = 1; i <= newCount; ++i) section += ByteHex(uint8_t(i)) + std::string(kDefaultChannelRecord + 2);
    if (newCount == 0) {
        newCount = 1;
        section += kDefaultChannelRecord;
        if (!ask(EmptyTableQuestion())) {
            // The user stopped: nothing of the image changes.
            result.declined = true;
            result.error = "操作已被中止！";
            return result;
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
            if (!ask(EmptyChannelQuestion(i))) result.declined = true;
            continue;
        }
        std::string record = section.substr(size_t(6 + 36 * (i - 1)), 36);
        EncodeRecord(record, row, settings);
        section.replace(size_t(6 + 36 * (i - 1)), 36, record);
    }
    s.channel = section.substr(0, size_t(2 * (kSectionHeadBytes + kChannelRecordBytes * newCount)));
    result.memory = AssembleImage(s);
    result.sections = std::move(s);
    result.ok = true;
    return result;
}

} // namespace zr
