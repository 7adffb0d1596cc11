/*
 * Encodes and decodes the 46-digit signalling records through a table, kFields, that gives each
 * SigField its type, kind, first digit (1-based), width and value range. LoadRecordFields
 * normalizes a record and has LoadField read each field of one type into FieldValues.
 * StoreRecordFields writes every field of a type onto that type's detail default, while
 * StoreChangedFields writes only the fields that differ from the loaded values onto the existing
 * record. The remaining functions turn the same table into the editor's captions, list entries,
 * display texts and key filtering, so records and widgets share a single description of each
 * field.
 */
#include "signalling/signalling_record.h"

#include <algorithm>

#include "image/hex.h"

namespace zr {

namespace {

// A record of all 'F' digits, used as the detail default for Off and as the base NormalizeRecord
// pads from; the assert keeps it exactly one record long.
constexpr std::string_view kOffRecord = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
static_assert(kOffRecord.size() == kRecordDigits);

// In PTT ID lists only the text columns are used: LoadField and StoreField handle PTT ID through
// the list index and two fixed bits, not through the entry's bit.
constexpr ChoiceEntry kPttIdChoices[] = {{"前置", "pre", 1, "Pre"}, {"后置", "post", 0, "Post"}};
constexpr ChoiceEntry kConverResetChoices[] = {{"手动复位", "manual", 0, "Manual Reset"},
                                               {"自动复位", "automatic", 1, "Auto Reset"}};
// List order and stored bit are reversed here: "手动", the first entry, stores bit 1.
constexpr ChoiceEntry kToneResetChoices[] = {{"手动", "manual", 1, "Manual"}, {"自动", "automatic", 0, "Auto"}};
constexpr ChoiceEntry kMdcCallTypeChoices[] = {{"呼叫提示", "call alert", 0, "Call Alert"},
                                               {"语音呼叫提示", "voice call alert", 1, "Voice Call Alert"}};
// Both voice entries store the same bit; a stored 1 reads back as the first of them.
constexpr ChoiceEntry kQciiCallTypeChoices[] = {{"呼叫提示", "call alert", 0, "Call Alert"},
                                                {"语音呼叫提示", "voice call alert", 1, "Voice Call Alert"},
                                                {"语音选呼", "voice selective call", 1, "Voice Selective Call"}};

// These are the characters FilterKey and FilterText accept, compared after upper-casing, so
// lower-case keys are accepted too.
constexpr const char* kMdcIdSet = "0123456789ABCD";
constexpr const char* kHexIdSet = "0123456789ABCDE";
constexpr const char* kDtmfSet = "0123456789AB*#";

using T = SignallingType;
using K = FieldKind;
using F = SigField;

// Seconds lists: ACK 0.5-2.1 s (x30), retry wait 0.0-4.2 s, pre-times 0.1-4.2 s (x60).
// Millisecond lists: durations 66.0-4191.0 (byte = index + 4), intervals and hold 49.5-4191.0 (+3).
constexpr FieldSpec kFields[] = {
    {.id = F::MdcACK, .type = T::Mdc1200, .kind = K::Seconds, .control = "MdcACK", .caption = "应答前导时间(秒)：", .captionEnglish = "ACK Preamble (s):",
     .key = "ack_preamble_s", .firstDigit = 3, .width = 2, .factor = 30, .minTenths = 5, .maxTenths = 21, .loadMinTenths = 5},
    {.id = F::MdcDOS, .type = T::Mdc1200, .kind = K::Seconds, .control = "MdcDOS", .caption = "固定重试等待时间(秒)：", .captionEnglish = "Retry Wait (s):",
     .key = "retry_wait_s", .firstDigit = 5, .width = 2, .factor = 60, .minTenths = 0, .maxTenths = 42},
    {.id = F::MdcPreTime, .type = T::Mdc1200, .kind = K::Seconds, .control = "MdcPreTime", .caption = "前导时间(秒)：", .captionEnglish = "Preamble (s):",
     .key = "pre_time_s", .firstDigit = 7, .width = 2, .factor = 60, .minTenths = 1, .maxTenths = 42},
    {.id = F::MDCPTTID, .type = T::Mdc1200, .kind = K::PttId, .control = "MDCPTTID", .caption = "PTT ID类型 ：", .captionEnglish = "PTT ID Type:",
     .key = "ptt_id", .firstDigit = 11, .width = 1, .choices = kPttIdChoices},
    {.id = F::MdcSideTone, .type = T::Mdc1200, .kind = K::Flag, .control = "MdcSideTone", .caption = "PTT侧音 ：", .captionEnglish = "PTT Side Tone",
     .key = "ptt_side_tone", .firstDigit = 11, .width = 1, .bitPosition = 2},
    {.id = F::MdcShort, .type = T::Mdc1200, .kind = K::Flag, .control = "MdcShort", .caption = "PTT短侧音：", .captionEnglish = "PTT Short Side Tone",
     .key = "ptt_short_side_tone", .firstDigit = 11, .width = 1, .bitPosition = 3},
    {.id = F::MdcDPL, .type = T::Mdc1200, .kind = K::Flag, .control = "MdcDPL", .caption = "PL/DPL私线发射：", .captionEnglish = "PL/DPL on Transmit",
     .key = "pl_dpl_on_transmit", .firstDigit = 12, .width = 1, .bitPosition = 2},
    {.id = F::MdcSQ, .type = T::Mdc1200, .kind = K::Flag, .control = "MdcSQ", .caption = "信令静噪：", .captionEnglish = "Signalling Squelch",
     .key = "signalling_squelch", .firstDigit = 12, .width = 1, .bitPosition = 3},
    {.id = F::MdcConverReset, .type = T::Mdc1200, .kind = K::Choice, .control = "MdcConverReset", .caption = "会话重置：", .captionEnglish = "Conversation Reset:",
     .key = "conversation_reset", .firstDigit = 13, .width = 1, .bitPosition = 1, .choices = kConverResetChoices},
    {.id = F::MdcToneReset, .type = T::Mdc1200, .kind = K::Choice, .control = "MdcToneReset", .caption = "提示音重置：", .captionEnglish = "Tone Reset:",
     .key = "tone_reset", .firstDigit = 13, .width = 1, .bitPosition = 2, .choices = kToneResetChoices},
    {.id = F::MdcCallType, .type = T::Mdc1200, .kind = K::Choice, .control = "MdcCallType", .caption = "呼叫类型：", .captionEnglish = "Call Type:",
     .key = "call_type", .firstDigit = 14, .width = 1, .bitPosition = 4, .choices = kMdcCallTypeChoices},
    {.id = F::MdcID, .type = T::Mdc1200, .kind = K::Identifier, .control = "MdcID", .caption = "主ID：", .captionEnglish = "Primary ID:",
     .key = "id", .firstDigit = 19, .width = 4, .accepted = kMdcIdSet, .maxTyped = 4},
    {.id = F::MdcGroupID, .type = T::Mdc1200, .kind = K::Identifier, .control = "MdcGroupID", .caption = "组ID：", .captionEnglish = "Group ID:",
     .key = "group_id", .firstDigit = 24, .width = 3, .accepted = kHexIdSet, .maxTyped = 3},

    {.id = F::QciiLED, .type = T::Qcii, .kind = K::Flag, .control = "QciiLED", .caption = "呼叫提示指示灯：", .captionEnglish = "Call Alert Light",
     .key = "call_led", .firstDigit = 3, .width = 1, .bitPosition = 2, .checkedBit = 0},
    {.id = F::QciiDPL, .type = T::Qcii, .kind = K::Flag, .control = "QciiDPL", .caption = "PL/DPL私线发射：", .captionEnglish = "PL/DPL on Transmit",
     .key = "pl_dpl_on_transmit", .firstDigit = 12, .width = 1, .bitPosition = 2},
    {.id = F::QciiSQ, .type = T::Qcii, .kind = K::Flag, .control = "QciiSQ", .caption = "信令静噪：", .captionEnglish = "Signalling Squelch",
     .key = "signalling_squelch", .firstDigit = 12, .width = 1, .bitPosition = 3},
    {.id = F::QciiConverReset, .type = T::Qcii, .kind = K::Choice, .control = "QciiConverReset", .caption = "会话重置：", .captionEnglish = "Conversation Reset:",
     .key = "conversation_reset", .firstDigit = 13, .width = 1, .bitPosition = 1, .choices = kConverResetChoices},
    {.id = F::QciiToneReset, .type = T::Qcii, .kind = K::Choice, .control = "QciiToneReset", .caption = "提示音重置：", .captionEnglish = "Tone Reset:",
     .key = "tone_reset", .firstDigit = 13, .width = 1, .bitPosition = 2, .choices = kToneResetChoices},
    {.id = F::QciiCallType, .type = T::Qcii, .kind = K::Choice, .control = "QciiCallType", .caption = "呼叫类型：", .captionEnglish = "Call Type:",
     .key = "call_type", .firstDigit = 14, .width = 1, .bitPosition = 4, .choices = kQciiCallTypeChoices},
    {.id = F::QciiID1, .type = T::Qcii, .kind = K::Identifier, .control = "QciiID1", .caption = "主ID：", .captionEnglish = "Primary ID:",
     .key = "id1", .firstDigit = 19, .width = 4, .accepted = kHexIdSet, .maxTyped = 4},
    {.id = F::QciiID2, .type = T::Qcii, .kind = K::Identifier, .control = "QciiID2", .caption = "", .captionEnglish = "",
     .key = "id2", .firstDigit = 23, .width = 4, .accepted = kHexIdSet, .maxTyped = 4},

    {.id = F::DtmfPreTime, .type = T::Dtmf, .kind = K::Seconds, .control = "DtmfPreTime", .caption = "前导时间(秒)：", .captionEnglish = "Preamble (s):",
     .key = "pre_time_s", .firstDigit = 7, .width = 2, .factor = 60, .minTenths = 1, .maxTenths = 42},
    {.id = F::DtmfPTTID, .type = T::Dtmf, .kind = K::PttId, .control = "DtmfPTTID", .caption = "PTT ID类型 ：", .captionEnglish = "PTT ID Type:",
     .key = "ptt_id", .firstDigit = 11, .width = 1, .choices = kPttIdChoices},
    {.id = F::DtmfSideTone, .type = T::Dtmf, .kind = K::Flag, .control = "DtmfSideTone", .caption = "PTT侧音 ", .captionEnglish = "PTT Side Tone",
     .key = "ptt_side_tone", .firstDigit = 11, .width = 1, .bitPosition = 2},
    {.id = F::DtmfShort, .type = T::Dtmf, .kind = K::Flag, .control = "DtmfShort", .caption = "PTT短侧音", .captionEnglish = "PTT Short Side Tone",
     .key = "ptt_short_side_tone", .firstDigit = 11, .width = 1, .bitPosition = 3},
    // Typing stops at 3 characters although the field holds 8: the radio's DTMF ID is three digits.
    {.id = F::DtmfID, .type = T::Dtmf, .kind = K::DtmfCode, .control = "DtmfID", .caption = "主ID：", .captionEnglish = "Primary ID:",
     .key = "id", .firstDigit = 19, .width = 8, .accepted = kDtmfSet, .maxTyped = 3},
    {.id = F::DtmfDurTime, .type = T::Dtmf, .kind = K::Milliseconds, .control = "DtmfDurTime", .caption = "持续时间（毫秒）：", .captionEnglish = "Duration (ms):",
     .key = "duration_ms", .firstDigit = 35, .width = 2, .offset = 4, .entries = 251},
    {.id = F::DtmfIntTime, .type = T::Dtmf, .kind = K::Milliseconds, .control = "DtmfIntTime", .caption = "间隔时间（毫秒）：", .captionEnglish = "Interval (ms):",
     .key = "interval_ms", .firstDigit = 37, .width = 2, .offset = 3, .entries = 252},

    {.id = F::PhonePreTime, .type = T::DtmfPhone, .kind = K::Seconds, .control = "PhonePreTime", .caption = "前导时间(秒)：", .captionEnglish = "Preamble (s):",
     .key = "pre_time_s", .firstDigit = 7, .width = 2, .factor = 60, .minTenths = 1, .maxTenths = 42},
    {.id = F::PhoneSideTone, .type = T::DtmfPhone, .kind = K::Flag, .control = "PhoneSideTone", .caption = "PTT侧音 ", .captionEnglish = "PTT Side Tone",
     .key = "ptt_side_tone", .firstDigit = 11, .width = 1, .bitPosition = 2},
    {.id = F::PhoneShort, .type = T::DtmfPhone, .kind = K::Flag, .control = "PhoneShort", .caption = "PTT短侧音", .captionEnglish = "PTT Short Side Tone",
     .key = "ptt_short_side_tone", .firstDigit = 11, .width = 1, .bitPosition = 3},
    {.id = F::PhoneOver, .type = T::DtmfPhone, .kind = K::Flag, .control = "PhoneOver", .caption = "覆盖BCL", .captionEnglish = "Override BCL",
     .key = "override_bcl", .firstDigit = 13, .width = 1, .bitPosition = 4, .checkedBit = 0},
    {.id = F::PhoneAccCode, .type = T::DtmfPhone, .kind = K::DtmfCode, .control = "PhoneAccCode", .caption = "上线码：", .captionEnglish = "Access Code:",
     .key = "access_code", .firstDigit = 19, .width = 8, .accepted = kDtmfSet, .maxTyped = 8},
    {.id = F::PhoneDeAccCode, .type = T::DtmfPhone, .kind = K::DtmfCode, .control = "PhoneDeAccCode", .caption = "下线码：", .captionEnglish = "De-access Code:",
     .key = "deaccess_code", .firstDigit = 27, .width = 8, .accepted = kDtmfSet, .maxTyped = 8},
    {.id = F::PhoneDurTime, .type = T::DtmfPhone, .kind = K::Milliseconds, .control = "PhoneDurTime", .caption = "持续时间（毫秒）：", .captionEnglish = "Duration (ms):",
     .key = "duration_ms", .firstDigit = 35, .width = 2, .offset = 4, .entries = 251},
    {.id = F::PhoneIntTime, .type = T::DtmfPhone, .kind = K::Milliseconds, .control = "PhoneIntTime", .caption = "间隔时间（毫秒）：", .captionEnglish = "Interval (ms):",
     .key = "interval_ms", .firstDigit = 37, .width = 2, .offset = 3, .entries = 252},
    {.id = F::PhoneHoldTime, .type = T::DtmfPhone, .kind = K::Milliseconds, .control = "PhoneHoldTime", .caption = "挂起时间（毫秒）：", .captionEnglish = "Hold Time (ms):",
     .key = "hold_ms", .firstDigit = 39, .width = 2, .offset = 3, .entries = 252},
};
// Every SigField has exactly one row.
static_assert(std::size(kFields) == kSigFieldCount);

// FieldSpecOf indexes kFields by the enum value, so row i must describe field i.
constexpr bool TableInFieldOrder() {
    for (int i = 0; i < kSigFieldCount; ++i)
        if (static_cast<int>(kFields[i].id) != i) return false;
    return true;
}
static_assert(TableInFieldOrder(), "kFields must list the fields in SigField order");

// Bit positions count from the high bit of a digit: 1 gives 8, 2 gives 4, 3 gives 2 and 4 gives 1.
int BitMask(int position) { return 8 >> (position - 1); }

// Digit helpers on a normalized record (46 upper-case digits).
int DigitValue(const std::string& record, int digit) { return HexValue(record[digit - 1]); }
void SetDigitValue(std::string& record, int digit, int value) { record[digit - 1] = HexDigit(value); }
// Reads two digits as one byte: "1E" gives 30.
int ByteValue(const std::string& record, int firstDigit) {
    return DigitValue(record, firstDigit) * 16 + DigitValue(record, firstDigit + 1);
}
void SetByteValue(std::string& record, int firstDigit, int value) {
    SetDigitValue(record, firstDigit, (value >> 4) & 0xF);
    SetDigitValue(record, firstDigit + 1, value & 0xF);
}

// Empty text does not count as decimal, so StoreField never pads an empty identifier.
bool IsDecimalText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A value is changed only where the record gives a readable setting; otherwise it keeps what it
// held before, so callers load into values that already hold defaults.
void LoadField(const FieldSpec& f, const std::string& record, FieldValue& value) {
    switch (f.kind) {
    case K::Flag:
        // The box is checked when the bit's state matches checkedBit, so with checkedBit 0
        // (QciiLED, PhoneOver) a clear bit shows as checked.
        value.number = ((DigitValue(record, f.firstDigit) & BitMask(f.bitPosition)) != 0) == (f.checkedBit == 1);
        break;
    case K::Choice: {
        // The first entry with the stored bit wins; if none matches, the value is left as it was.
        const int bit = (DigitValue(record, f.firstDigit) & BitMask(f.bitPosition)) ? 1 : 0;
        for (size_t i = 0; i < f.choices.size(); ++i)
            if (f.choices[i].bit == bit) {
                value.number = static_cast<int>(i);
                break;
            }
        break;
    }
    // The 8 bit gives entry 0 and the 1 bit gives entry 1, which wins when both are set; digit 'E'
    // loads as 0 and '7' as 1.
    case K::PttId: {
        const int digit = DigitValue(record, f.firstDigit);
        if (digit & BitMask(1)) value.number = 0;
        if (digit & BitMask(4)) value.number = 1;
        break; // neither bit: the list keeps what it showed
    }
    // Identifiers are shown as the raw record digits, with no decoding.
    case K::Identifier: value.text = record.substr(f.firstDigit - 1, f.width); break;
    case K::Seconds: {
        const int byte = ByteValue(record, f.firstDigit);
        // Rounds byte / factor to tenths: with factor 60, byte 30 gives (600 + 60) / 120 = 5,
        // shown as "0.5"; with factor 30, byte 45 gives 930 / 60 = 15.
        const int tenths = (byte * 20 + f.factor) / (2 * f.factor); // byte / factor, to one decimal
        value.number = std::clamp(tenths, f.loadMinTenths, f.maxTenths);
        break;
    }
    case K::Milliseconds: {
        // Byte 10 with offset 4 gives index 6. A byte below the offset gives index 0, and one past
        // the list gives -1, meaning no entry is selected.
        const int index = std::max(0, ByteValue(record, f.firstDigit) - f.offset);
        value.number = index < f.entries ? index : -1;
        break;
    }
    case K::DtmfCode: value.text = DecodeDtmfCode(std::string_view(record).substr(f.firstDigit - 1, f.width)); break;
    }
}

// value is not const because an identifier is zero-padded in place, so the padded text goes back
// into the caller's FieldValues.
void StoreField(const FieldSpec& f, FieldValue& value, std::string& record) {
    switch (f.kind) {
    case K::Flag: {
        const int bit = value.number ? f.checkedBit : 1 - f.checkedBit;
        const int digit = DigitValue(record, f.firstDigit);
        SetDigitValue(record, f.firstDigit, bit ? digit | BitMask(f.bitPosition) : digit & ~BitMask(f.bitPosition));
        break;
    }
    case K::Choice: {
        // An index outside the list leaves the digit unchanged.
        if (value.number < 0 || value.number >= static_cast<int>(f.choices.size())) break;
        const int digit = DigitValue(record, f.firstDigit);
        const int mask = BitMask(f.bitPosition);
        SetDigitValue(record, f.firstDigit, f.choices[value.number].bit ? digit | mask : digit & ~mask);
        break;
    }
    case K::PttId: {
        // Any value other than 0 or 1 leaves the digit alone; otherwise both PTT ID bits are
        // cleared and the chosen one is set, keeping the digit's other two bits.
        if (value.number != 0 && value.number != 1) break;
        int digit = DigitValue(record, f.firstDigit) & ~(BitMask(1) | BitMask(4));
        digit |= value.number == 0 ? BitMask(1) : BitMask(4);
        SetDigitValue(record, f.firstDigit, digit);
        break;
    }
    case K::Identifier: {
        // Decimal text shorter than the field is left-padded with zeros, so "12" in a width-4
        // field becomes "0012". Text with letters is not padded and overwrites only as many
        // leading digits as it has.
        if (IsDecimalText(value.text) && static_cast<int>(value.text.size()) < f.width)
            value.text.insert(0, f.width - value.text.size(), '0');
        // Only digits reach the record: a character that is not one would make the image unreadable.
        int at = f.firstDigit - 1;
        for (char c : value.text) {
            if (at >= f.firstDigit - 1 + f.width) break;
            const int v = HexValue(c);
            if (v < 0) continue;
            record[at++] = HexDigit(v);
        }
        break;
    }
    case K::Seconds: {
        // The inverse of LoadField's rounding: 5 tenths at factor 60 gives (600 + 10) / 20 = 30.
        const int byte = (std::clamp(value.number, 0, 255) * f.factor * 2 + 10) / 20;
        SetByteValue(record, f.firstDigit, std::min(byte, 255));
        break;
    }
    case K::Milliseconds:
        // An empty list (a byte past the list was loaded) keeps the default's byte rather than
        // storing a time the list does not offer.
        if (value.number >= 0 && value.number < f.entries) SetByteValue(record, f.firstDigit, value.number + f.offset);
        break;
    // EncodeDtmfCode always returns eight digits, matching the width 8 of every DtmfCode field, so
    // the record keeps its length.
    case K::DtmfCode: record.replace(f.firstDigit - 1, f.width, EncodeDtmfCode(value.text)); break;
    }
}

} // namespace

// The character stored as the record's second digit; TypeOfRecord maps it back.
char TypeDigit(SignallingType type) {
    switch (type) {
    case T::Mdc1200: return 'E';
    case T::Qcii: return 'B';
    case T::Dtmf: return 'C';
    case T::DtmfPhone: return '9';
    case T::Off: break;
    }
    return 'F';
}

// The type digit is compared after upper-casing, and a record shorter than two digits, or one with
// an unknown digit, is Off.
SignallingType TypeOfRecord(std::string_view record) {
    if (record.size() < 2) return T::Off;
    switch (Upper(record[1])) {
    case 'E': return T::Mdc1200;
    case 'B': return T::Qcii;
    case 'C': return T::Dtmf;
    case '9': return T::DtmfPhone;
    default: return T::Off;
    }
}

// The first digit '2' marks a record as in use.
bool RecordInUse(std::string_view record) { return !record.empty() && record[0] == '2'; }

const char* TypeName(SignallingType type) {
    switch (type) {
    case T::Mdc1200: return "MDC-1200";
    case T::Qcii: return "QCII";
    case T::Dtmf: return "DTMF";
    case T::DtmfPhone: return "DTMF/PHONE";
    case T::Off: break;
    }
    return "off";
}

// This is the default used by the list. Every type other than QCII and DTMF, including Off and
// DTMF/PHONE, gets the MDC-1200 record.
std::string_view ListDefaultRecord(SignallingType type) {
    switch (type) {
    case T::Qcii: return "2B40001E006040000015A6089800000000030000000000";
    case T::Dtmf: return "2C0F001E00E0000000AA1FFFFFFFFFFFFF120400940000";
    default: return "2E0F001E00704000004539E00000008000000000000000";
    }
}

// This is the default used by the detail editor; it can differ from the list's default for the
// same type.
std::string_view DetailDefaultRecord(SignallingType type) {
    switch (type) {
    case T::Mdc1200: return "2E0F001E00E04000004540E00000008000000000000000";
    case T::Qcii: return "2B40001E006040000015A6089800000000030000000000";
    case T::Dtmf: return "2C0F001E00E0000000FFFFFFFFFFFFFFFF120400940000";
    case T::DtmfPhone: return "290F001E0060900000BFFFFFFFCFFFFFFF12043D000000";
    case T::Off: break;
    }
    return kOffRecord;
}

// The record starts after the head at the slot's offset. It comes back short when the block ends
// inside it, and empty when the slot is out of range or starts past the block's end.
std::string_view RecordOfSlot(std::string_view block, int slot) {
    if (slot < 1 || slot > kSignallingSlots) return {};
    const size_t start = kSignallingHeadDigits + static_cast<size_t>(slot - 1) * kRecordDigits;
    if (start >= block.size()) return {};
    return block.substr(start, kRecordDigits);
}

// The result is always exactly one record long: digits are upper-cased, anything not hex becomes
// 'F', missing digits are 'F', and extra ones are dropped; "2e" gives "2E" followed by 'F's.
std::string NormalizeRecord(std::string_view record) {
    std::string out(kOffRecord);
    for (size_t i = 0; i < record.size() && i < out.size(); ++i) {
        const int v = HexValue(record[i]);
        out[i] = v < 0 ? 'F' : HexDigit(v);
    }
    return out;
}

const FieldSpec& FieldSpecOf(SigField field) { return kFields[static_cast<int>(field)]; }
std::span<const FieldSpec> AllFieldSpecs() { return kFields; }

// The fields come back in table order.
std::vector<SigField> FieldsOf(SignallingType type) {
    std::vector<SigField> out;
    for (const auto& f : kFields)
        if (f.type == type) out.push_back(f.id);
    return out;
}

// Values not set here are zero or empty. Seconds fields start at their first entry, minTenths;
// MdcPreTime then sets 5, which is the fifth entry for its 0.1 s start.
FieldValues InitialFieldValues() {
    FieldValues v{};
    for (const auto& f : kFields)
        if (f.kind == K::Seconds) v[static_cast<int>(f.id)].number = f.minTenths; // first entry
    v[static_cast<int>(F::MDCPTTID)].number = 1;   // "后置"
    v[static_cast<int>(F::MdcPreTime)].number = 5; // fifth entry, "0.5"
    v[static_cast<int>(F::MdcID)].text = "0000";
    v[static_cast<int>(F::MdcGroupID)].text = "000";
    v[static_cast<int>(F::QciiID1)].text = "15A6";
    v[static_cast<int>(F::QciiID2)].text = "0898";
    v[static_cast<int>(F::DtmfID)].text = "0000";
    v[static_cast<int>(F::PhoneAccCode)].text = "*1234567";
    v[static_cast<int>(F::PhoneDeAccCode)].text = "#1234567";
    return v;
}

// Only the fields of this type are loaded; the values of other types stay as they were.
void LoadRecordFields(std::string_view record, SignallingType type, FieldValues& values) {
    const std::string r = NormalizeRecord(record);
    for (const auto& f : kFields)
        if (f.type == type) LoadField(f, r, values[static_cast<int>(f.id)]);
}

// Every field of the type is written over the detail default, so digits not covered by any field
// come from that default. Off returns the all-'F' record without touching any field.
std::string StoreRecordFields(SignallingType type, FieldValues& values) {
    std::string record(DetailDefaultRecord(type));
    if (type == T::Off) return record;
    for (const auto& f : kFields)
        if (f.type == type) StoreField(f, values[static_cast<int>(f.id)], record);
    return record;
}

// Read-modify-write: only fields whose value differs from what was shown are stored, so every
// other digit stays as the record had it.
std::string StoreChangedFields(std::string_view record, SignallingType type, const FieldValues& shown,
                               FieldValues& values) {
    std::string r = NormalizeRecord(record);
    for (const auto& f : kFields) {
        const int i = static_cast<int>(f.id);
        if (f.type == type && !(values[i] == shown[i])) StoreField(f, values[i], r);
    }
    return r;
}

const char* FieldCaption(SigField field, Language lang) {
    const FieldSpec& f = FieldSpecOf(field);
    return lang == Language::Chinese ? f.caption : f.captionEnglish;
}

// Seconds entries run from minTenths to maxTenths, so MdcACK gives 17 entries, "0.5" to "2.1".
// Flags, identifiers and codes have no list.
std::vector<std::string> FieldEntries(SigField field, Language lang) {
    const FieldSpec& f = FieldSpecOf(field);
    std::vector<std::string> out;
    switch (f.kind) {
    case K::Choice:
    case K::PttId:
        for (const auto& c : f.choices) out.emplace_back(lang == Language::Chinese ? c.text : c.english);
        break;
    case K::Seconds:
        for (int t = f.minTenths; t <= f.maxTenths; ++t) out.push_back(TenthsText(t));
        break;
    case K::Milliseconds:
        for (int i = 0; i < f.entries; ++i) out.push_back(StepsText(i + f.offset));
        break;
    default: break;
    }
    return out;
}

// Returns -1 for kinds without a list and for values outside it, such as a Milliseconds value
// loaded as -1.
int FieldEntryIndex(SigField field, const FieldValue& value) {
    const FieldSpec& f = FieldSpecOf(field);
    int index = -1, count = 0;
    switch (f.kind) {
    case K::Choice:
    case K::PttId: index = value.number; count = static_cast<int>(f.choices.size()); break;
    case K::Seconds: index = value.number - f.minTenths; count = f.maxTenths - f.minTenths + 1; break;
    case K::Milliseconds: index = value.number; count = f.entries; break;
    default: return -1;
    }
    return index >= 0 && index < count ? index : -1;
}

// The index is not range-checked; for a Seconds field, index 0 becomes minTenths.
FieldValue FieldValueFromEntry(SigField field, int index) {
    const FieldSpec& f = FieldSpecOf(field);
    FieldValue v;
    v.number = f.kind == K::Seconds ? f.minTenths + index : index;
    return v;
}

std::string FieldDisplayText(SigField field, const FieldValue& value, Language lang) {
    const FieldSpec& f = FieldSpecOf(field);
    switch (f.kind) {
    case K::Flag: return value.number ? "1" : "0";
    case K::Choice:
    case K::PttId: {
        const int i = FieldEntryIndex(field, value);
        if (i < 0) return std::string();
        return lang == Language::Chinese ? f.choices[i].text : f.choices[i].english;
    }
    case K::Seconds: return TenthsText(value.number);
    case K::Milliseconds: {
        const int i = FieldEntryIndex(field, value);
        return i < 0 ? std::string() : StepsText(i + f.offset);
    }
    case K::Identifier:
    case K::DtmfCode: return value.text;
    }
    return {};
}

// Conversation reset can be changed only while the MDC-1200 call type is entry 1, "语音呼叫提示".
bool FieldEnabled(SigField field, const FieldValues& values) {
    if (field == F::MdcConverReset) return values[static_cast<int>(F::MdcCallType)].number == 1;
    return true;
}

// 42 gives "4.2" and -5 gives "-0.5".
std::string TenthsText(int tenths) {
    const int t = std::abs(tenths);
    return std::string(tenths < 0 ? "-" : "") + std::to_string(t / 10) + "." + std::to_string(t % 10);
}

// Each step is 16.5 ms (165 tenths): 3 steps give "49.5" and 254 give "4191.0".
std::string StepsText(int steps) { return TenthsText(steps * 165); }

// Maps keypad characters to stored digits, keeps at most eight, skips characters that are not hex,
// and pads with 'F': "*12" becomes "B12FFFFF".
std::string EncodeDtmfCode(std::string_view text) {
    std::string out;
    for (char raw : text) {
        if (out.size() == 8) break;
        const char c = Upper(raw);
        char digit;
        switch (c) {
        case '0': digit = 'A'; break;
        case '*': digit = 'B'; break;
        case '#': digit = 'C'; break;
        case 'A': digit = 'D'; break;
        case 'B': digit = 'E'; break;
        case 'D': digit = '0'; break;
        default:
            // 1-9 stand for themselves; other digits pass as they are, anything else cannot be stored.
            if (HexValue(c) < 0) continue;
            digit = c;
        }
        out.push_back(digit);
    }
    out.append(8 - out.size(), 'F');
    return out;
}

// 'F' and unreadable digits are dropped, so "B12FFFFF" reads back as "*12".
std::string DecodeDtmfCode(std::string_view digits) {
    std::string out;
    for (size_t i = 0; i < digits.size() && i < 8; ++i) {
        switch (Upper(digits[i])) {
        case '0': out.push_back('D'); break;
        case 'A': out.push_back('0'); break;
        case 'B': out.push_back('*'); break;
        case 'C': out.push_back('#'); break;
        case 'D': out.push_back('A'); break;
        case 'E': out.push_back('B'); break;
        default:
            if (digits[i] >= '1' && digits[i] <= '9') out.push_back(digits[i]);
            break; // "F" (no digit here) and anything unreadable
        }
    }
    return out;
}

// Backspace always passes, and fields without free text pass every key. A text field refuses a key
// once it holds maxTyped characters, so DtmfID stops at 3; keys come back upper-cased.
std::optional<char> FilterKey(SigField field, std::string_view currentText, char key) {
    if (key == '\b') return key;
    const FieldSpec& f = FieldSpecOf(field);
    if (f.kind != K::Identifier && f.kind != K::DtmfCode) return key;
    if (static_cast<int>(currentText.size()) >= f.maxTyped) return std::nullopt;
    const char c = Upper(key);
    if (c == '\0' || std::string_view(f.accepted).find(c) == std::string_view::npos) return std::nullopt;
    return c;
}

// The limit is the larger of maxTyped and the old length, so a loaded eight-digit DTMF ID is not
// cut to 3 when it is edited.
std::string FilterText(SigField field, std::string_view newText, std::string_view oldText) {
    const FieldSpec& f = FieldSpecOf(field);
    if (f.kind != K::Identifier && f.kind != K::DtmfCode) return std::string(newText);
    std::string out;
    for (char raw : newText) {
        const char c = Upper(raw);
        if (c != '\0' && std::string_view(f.accepted).find(c) != std::string_view::npos) out.push_back(c);
    }
    const size_t limit = std::max<size_t>(f.maxTyped, oldText.size());
    if (out.size() > limit) out.resize(limit);
    return out;
}

} // namespace zr
