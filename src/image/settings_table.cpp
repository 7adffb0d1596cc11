/*
 * Holds the one table of radio-wide settings, indexed by Setting, and the functions that move a
 * setting between a byte's bits, a RadioSettings value and the text or JSON a person reads.
 * DecodeSettingByte reads the bits under a field's mask by the field's coding, and
 * EncodeSettingByte writes a value back into the same byte, changing only the masked bits and the
 * alsoClears bits. SettingValue and SetSettingValue map each id to its RadioSettings member.
 * SettingText and SettingJson read values through them and then format them by the field's
 * reading. The table must list every Setting once, in enum order, which a static_assert checks,
 * because SettingFieldOf indexes it by id.
 */
#include "image/settings_table.h"

#include <algorithm>
#include <bit>

#include "image/hex.h"

namespace zr {

namespace {

using C = SettingCoding;
using R = SettingReading;
using S = Setting;
namespace rec = map::record;

// Codes in place, list entry by list entry.
constexpr uint8_t kSysDevCodes[] = {map::kSysDev.mask, 0x00};          // "2.5Khz", "  5KHz"
// Codes are stored in place under the field's mask, not shifted. The static_assert checks that the
// largest PL code and the low-battery "on" code carry no bit outside their masks.
constexpr uint8_t kPlDevCodes[] = {0x20, 0x40, 0x60};                  // bits 01, 10, 11
// Entry 0 writes FF and means on (onEntry 0). With unlistedEntry 1, any other byte reads as entry
// 1, off, and otherCode 0x00 is written for an entry outside the list.
constexpr uint8_t kEnableDisableCodes[] = {0xFF, 0x00};                // "开启", "关闭"
constexpr uint8_t kLowBatteryCodes[] = {0x10, 0x00};                   // high nibble 1, 0
static_assert((kPlDevCodes[2] & ~map::kPlDev.mask) == 0 && (kLowBatteryCodes[0] & ~map::kLowBattery.mask) == 0);

// Rows follow the Setting enum. The power trims clear bit 7 through alsoClears 0x80. PlDev alone
// has unlistedEntry and otherCode -1: bits 00 decode to nullopt, and an entry outside 0-2 leaves
// the byte as it was. Vox and PowerSave are inRecord, so their byte is an offset in a channel
// record.
constexpr SettingField kFields[] = {
    {.id = S::LowPower, .inRecord = false, .at = map::kPowerTrim[0], .coding = C::Reversed7, .maximum = 127,
     .alsoClears = 0x80, .caption = "PowerLabel0", .reading = R::Count, .jsonKey = "power_low",
     .label = "Power low/middle/high", .chinese = "低功率调整", .english = "low power trim"},
    {.id = S::MiddlePower, .inRecord = false, .at = map::kPowerTrim[1], .coding = C::Reversed7, .maximum = 127,
     .alsoClears = 0x80, .caption = "PowerLabel1", .reading = R::Count, .jsonKey = "power_middle",
     .label = "Power low/middle/high", .chinese = "中功率调整", .english = "middle power trim"},
    {.id = S::HighPower, .inRecord = false, .at = map::kPowerTrim[2], .coding = C::Reversed7, .maximum = 127,
     .alsoClears = 0x80, .caption = "PowerLabel2", .reading = R::Count, .jsonKey = "power_high",
     .label = "Power low/middle/high", .chinese = "高功率调整", .english = "high power trim"},
    {.id = S::Squelch, .inRecord = false, .at = map::kSquelch, .coding = C::Number, .maximum = 15,
     .caption = "SquelchLabel", .reading = R::Count, .jsonKey = "squelch", .label = "Squelch level",
     .chinese = "静噪等级", .english = "squelch"},
    {.id = S::MaxVolume, .inRecord = false, .at = map::kMaxVol, .coding = C::Number, .maximum = 245,
     .caption = "VoLLabel", .reading = R::Count, .jsonKey = "max_volume", .label = "Maximum volume",
     .chinese = "音量上限", .english = "maximum volume"},
    {.id = S::DevAdj, .inRecord = false, .at = map::kDevAdj, .coding = C::Number, .maximum = 31,
     .caption = "DevAdjLabel", .reading = R::Count, .jsonKey = "deviation_adjust", .label = "Deviation adjustment",
     .chinese = "偏离调整", .english = "deviation adjustment"},
    {.id = S::Oscillator, .inRecord = false, .at = map::kOscillator, .coding = C::Inverted, .maximum = 127,
     .caption = "OscillatorLabel", .reading = R::Count, .jsonKey = "oscillator", .label = "Oscillator",
     .chinese = "振荡器调整", .english = "oscillator adjustment"},
    {.id = S::SysDev, .inRecord = false, .at = map::kSysDev, .coding = C::Choice, .maximum = 1,
     .codes = kSysDevCodes, .unlistedEntry = 1, .otherCode = 0x00, .caption = "SysDevLabel", .reading = R::Kilohertz,
     .jsonKey = "system_deviation_khz", .label = "System deviation", .chinese = "系统偏差", .english = "system deviation"},
    {.id = S::PlDev, .inRecord = false, .at = map::kPlDev, .coding = C::Choice, .maximum = 2, .codes = kPlDevCodes,
     .unlistedEntry = -1, .otherCode = -1, .caption = "PLDevLabel", .reading = R::PlHertz,
     .jsonKey = "pl_deviation_hz", .label = "PL deviation", .chinese = "PL偏差", .english = "PL deviation"},
    {.id = S::MicGain, .inRecord = false, .at = map::kMicGain, .coding = C::Number, .maximum = 3,
     .caption = "MicGainLabel", .reading = R::Decibel, .jsonKey = "mic_gain_db", .label = "Mic gain",
     .chinese = "麦克风增益", .english = "mic gain"},
    {.id = S::Tot, .inRecord = false, .at = map::kTot, .coding = C::Number, .maximum = 255, .caption = "TOTLabel",
     .reading = R::Seconds, .jsonKey = "tot_seconds", .label = "Time-out timer", .chinese = "发射限时",
     .english = "time-out timer"},
    {.id = S::KeyTones, .inRecord = false, .at = map::kKeyTones, .coding = C::Choice, .maximum = 1,
     .codes = kEnableDisableCodes, .unlistedEntry = 1, .otherCode = 0x00, .caption = "TonesLabel",
     .reading = R::OnOff, .onEntry = 0, .jsonKey = "key_tones", .label = "Key tones", .chinese = "提示音",
     .english = "key tones"},
    {.id = S::Lights, .inRecord = false, .at = map::kLights, .coding = C::Choice, .maximum = 1,
     .codes = kEnableDisableCodes, .unlistedEntry = 1, .otherCode = 0x00, .caption = "LightsLabel",
     .reading = R::OnOff, .onEntry = 0, .jsonKey = "lights", .label = "Lights", .chinese = "指示灯",
     .english = "lights"},
    {.id = S::LowBattery, .inRecord = false, .at = map::kLowBattery, .coding = C::Choice, .maximum = 1,
     .codes = kLowBatteryCodes, .unlistedEntry = 1, .otherCode = 0x00, .caption = "LowBatLabel",
     .reading = R::OnOff, .onEntry = 0, .jsonKey = "low_battery_alert", .label = "Low battery alert",
     .chinese = "低电量提示", .english = "low battery alert"},
    {.id = S::Vox, .inRecord = true, .at = {rec::kPower, rec::kVoxBit}, .coding = C::Number, .maximum = 1,
     .caption = "VoxLabel", .reading = R::OnOff, .onEntry = 1, .jsonKey = "vox", .label = "VOX", .chinese = "VOX",
     .english = "VOX"},
    {.id = S::PowerSave, .inRecord = true, .at = {rec::kPower, rec::kPowerSaveBits}, .coding = C::Number,
     .maximum = 3, .caption = "SaveLabel", .reading = R::Level, .jsonKey = "power_save", .label = "Power save",
     .chinese = "省电", .english = "power save"},
};

// A row that is missing or out of place makes some row's id differ from its index, and the assert
// fails at compile time.
constexpr bool EveryIdOnceInOrder() {
    for (size_t i = 0; i < std::size(kFields); ++i)
        if (kFields[i].id != Setting(i)) return false;
    return true;
}
static_assert(EveryIdOnceInOrder(), "SettingFieldOf indexes the table by id");

// Shift is the position of the mask's lowest set bit, and Capacity is the largest number the mask
// can hold: mask 0x60 gives shift 5 and capacity 3, and mask 0x0F gives shift 0 and capacity 15.
int Shift(const map::Bits& at) { return std::countr_zero(at.mask); }
int Capacity(const map::Bits& at) { return at.mask >> Shift(at); }

std::string Say(Language lang, const char* chinese, const char* english) {
    return lang == Language::Chinese ? chinese : english;
}

} // namespace

std::span<const SettingField> SettingFields() { return kFields; }
// No bounds check, so id must be one of the enum's values.
const SettingField& SettingFieldOf(Setting id) { return kFields[size_t(id)]; }

std::optional<int> DecodeSettingByte(const SettingField& f, uint8_t byte) {
    // For Number, a mask of 0x0F over byte 0x3C gives bits 0x0C, which reads as 12, held to the
    // maximum.
    const int bits = byte & f.at.mask;
    switch (f.coding) {
    case C::Number: return std::min(bits >> Shift(f.at), f.maximum);
    // The masked bits go to Reverse7Bits unshifted.
    case C::Reversed7: return Reverse7Bits(uint8_t(bits));
    // With maximum 127, a stored 16 reads as 111.
    case C::Inverted: return f.maximum - std::min(bits >> Shift(f.at), f.maximum);
    case C::Choice: {
        // The entry is the position of the bits in codes: PL bits 0x40 give entry 1, and bits 0x00
        // give nullopt.
        const auto at = std::find(f.codes.begin(), f.codes.end(), uint8_t(bits));
        if (at != f.codes.end()) return int(at - f.codes.begin());
        if (f.unlistedEntry < 0) return std::nullopt;
        return f.unlistedEntry;
    }
    }
    // Reached only for a coding outside the enum.
    return std::nullopt;
}

uint8_t EncodeSettingByte(const SettingField& f, uint8_t byte, int value) {
    int bits = 0;
    switch (f.coding) {
    // A value out of range is held to what the bits can store.
    case C::Number: bits = std::clamp(value, 0, Capacity(f.at)) << Shift(f.at); break;
    // Reversed7 clamps to the field's maximum, not to the mask's capacity.
    case C::Reversed7: bits = Reverse7Bits(uint8_t(std::clamp(value, 0, f.maximum))); break;
    // Inverted stores maximum minus value: 111 with maximum 127 stores 16 under the mask.
    case C::Inverted: bits = (f.maximum - std::clamp(value, 0, f.maximum)) << Shift(f.at); break;
    case C::Choice:
        // A listed entry writes its code. Otherwise otherCode is written, or, when that is -1, the
        // byte is returned untouched.
        if (value >= 0 && size_t(value) < f.codes.size()) bits = f.codes[size_t(value)];
        else if (f.otherCode >= 0) bits = f.otherCode;
        else return byte;
        break;
    }
    // The alsoClears bits are cleared but lie outside the mask, so they end up 0. A power trim
    // therefore always leaves bit 7 at 0.
    const uint8_t owned = f.at.mask | f.alsoClears;
    return uint8_t((byte & ~owned) | (bits & f.at.mask));
}

int SettingValue(const RadioSettings& s, Setting id) {
    switch (id) {
    case S::LowPower: return s.power[0];
    case S::MiddlePower: return s.power[1];
    case S::HighPower: return s.power[2];
    case S::Squelch: return s.squelch;
    case S::MaxVolume: return s.maxVol;
    case S::DevAdj: return s.devAdj;
    case S::Oscillator: return s.oscillator;
    case S::SysDev: return s.sysDev;
    case S::PlDev: return s.plDev;
    case S::MicGain: return s.micGain;
    case S::Tot: return s.tot;
    // On/off settings are held as list entries: 0 on, 1 off, matching onEntry 0 in the table.
    case S::KeyTones: return s.tones ? 0 : 1;
    case S::Lights: return s.lights ? 0 : 1;
    case S::LowBattery: return s.lowBattery ? 0 : 1;
    case S::Vox: return s.vox;
    case S::PowerSave: return s.powerSave;
    }
    // Reached only for an id outside the enum.
    return 0;
}

void SetSettingValue(RadioSettings& s, Setting id, int v) {
    switch (id) {
    case S::LowPower: s.power[0] = v; break;
    case S::MiddlePower: s.power[1] = v; break;
    case S::HighPower: s.power[2] = v; break;
    case S::Squelch: s.squelch = v; break;
    case S::MaxVolume: s.maxVol = v; break;
    case S::DevAdj: s.devAdj = v; break;
    case S::Oscillator: s.oscillator = v; break;
    case S::SysDev: s.sysDev = v; break;
    case S::PlDev: s.plDev = v; break;
    case S::MicGain: s.micGain = v; break;
    case S::Tot: s.tot = v; break;
    // Only 0 means on; any other value turns the setting off.
    case S::KeyTones: s.tones = v == 0; break;
    case S::Lights: s.lights = v == 0; break;
    case S::LowBattery: s.lowBattery = v == 0; break;
    case S::Vox: s.vox = v; break;
    case S::PowerSave: s.powerSave = v; break;
    }
}

int PlDeviationHz(const RadioSettings& s) {
    // The system deviation picks the narrow or wide row: sysDev 1 with plDev 2 gives 1000 Hz, and
    // sysDev 0 with plDev 2 gives 500 Hz. Any nonzero sysDev reads as wide.
    static constexpr int kNarrow[3] = {250, 375, 500}, kWide[3] = {500, 750, 1000};
    // A plDev outside 0-2 reads as entry 0.
    const int i = (s.plDev >= 0 && s.plDev <= 2) ? s.plDev : 0;
    return s.sysDev == 0 ? kNarrow[i] : kWide[i];
}

// Only the low two bits count: entries 0-3 give -3, 0, +3 and +6 dB, and micGain 5 reads as entry
// 1, 0 dB.
int MicGainDb(const RadioSettings& s) { return -3 + 3 * (s.micGain & 3); }

std::string SettingText(const SettingField& f, const RadioSettings& s, Language lang, bool plDevKnown) {
    const int v = SettingValue(s, f.id);
    switch (f.reading) {
    case R::Count: return std::to_string(v);
    // Key tones read on at entry 0, while VOX, with onEntry 1, reads on at 1.
    case R::OnOff: return v == f.onEntry ? Say(lang, "开启", "on") : Say(lang, "关闭", "off");
    // Any nonzero sysDev shows 5 kHz, in both languages.
    case R::Kilohertz: return s.sysDev == 0 ? "2.5 kHz" : "5 kHz";
    case R::PlHertz: return plDevKnown ? std::to_string(PlDeviationHz(s)) + " Hz" : Say(lang, "未设", "not set");
    case R::Decibel: {
        const int db = MicGainDb(s);
        // Only a positive gain gets a sign added: +3 dB, 0 dB, -3 dB.
        return (db > 0 ? "+" : "") + std::to_string(db) + " dB";
    }
    case R::Seconds: return v == 0 ? Say(lang, "关闭", "off") : std::to_string(v) + Say(lang, " 秒", " s");
    case R::Level: return v == 0 ? Say(lang, "关闭", "off") : Say(lang, "等级 ", "level ") + std::to_string(v);
    }
    return {};
}

SettingJsonValue SettingJson(const SettingField& f, const RadioSettings& s, bool plDevKnown) {
    const int v = SettingValue(s, f.id);
    switch (f.reading) {
    // Flags compare the entry to onEntry, as SettingText does, so the text and the JSON agree.
    case R::OnOff: return {.isFlag = true, .flag = v == f.onEntry};
    case R::Kilohertz: return {.number = s.sysDev == 0 ? 2.5 : 5.0};
    case R::PlHertz:
        // PL bits of 00 give JSON null rather than a number.
        if (!plDevKnown) return {.isNull = true};
        return {.number = double(PlDeviationHz(s))};
    case R::Decibel: return {.number = double(MicGainDb(s))};
    // Count, Seconds and Level give the raw number, so a time-out of 0 is 0 here but "off" in
    // SettingText.
    default: return {.number = double(v)};
    }
}

} // namespace zr
