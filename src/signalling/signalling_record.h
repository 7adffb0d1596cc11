// One signalling entry of the radio (MDC-1200, QCII, DTMF, DTMF/PHONE): 23 bytes held as 46 digits.
// Digits are numbered 1..46 as the radio's documentation counts them; digit p is byte (p-1)/2, an odd
// digit the byte's high nibble. A flag digit is four bits, bit position 1 = value 8 ... position 4 = 1.
//
//  digit  1 2 | 3 4 | 5 6 | 7 8 | 9 10| 11  | 12  | 13  | 14 |15-18| 19-22 | 23-26 | 27-34 | 35-36 37-38 39-40 |41-46
//  MDC    2 E | ACK | DOS | PRE |     | PTT | DPL | RST | CT |     |  ID   | .GROUP|       |                   |
//  QCII   2 B | LED |     |     |     |     | DPL | RST | CT |     |  ID1  |  ID2  |       |                   |
//  DTMF   2 C |     |     | PRE |     | PTT |     |     |    |     | ID: 8 DTMF digits |   | DUR   INT         |
//  PHONE  2 9 |     |     | PRE |     | TON |     | BCL |    |     | access code   | deaccess | DUR   INT  HOLD |
//
//  digit 11: 8 PTT ID before | 4 side tone | 2 short side tone | 1 PTT ID after
//  digit 12: 4 PL/DPL on transmit | 2 signalling squelch
//  digit 13: 8 conversation reset automatic | 4 tone reset manual | 1 (PHONE) BCL not overridden
//  digit 14: 1 voice call      digit 3 (QCII): 4 call LED off
//  "FF" in digits 1-2: the entry is not in use. Digits a type does not list come from its default record.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/tones.h"

namespace zr {

constexpr int kRecordDigits = 46;
constexpr int kSignallingSlots = 3;
constexpr int kSignallingHeadDigits = 6;
constexpr int kSignallingBlockDigits = kSignallingHeadDigits + kSignallingSlots * kRecordDigits; // 144
constexpr std::string_view kSignallingMarker = "5A";

enum class SignallingType { Off, Mdc1200, Qcii, Dtmf, DtmfPhone };

// "E", "B", "C", "9"; 'F' for Off.
char TypeDigit(SignallingType type);
// The type a record's digit 2 names; Off for anything else (the detail editor's reading).
SignallingType TypeOfRecord(std::string_view record);
// Digit 1 is "2".
bool RecordInUse(std::string_view record);
// "MDC-1200", "QCII", "DTMF", "DTMF/PHONE"; "off" for Off (the name used outside the windows).
const char* TypeName(SignallingType type);

// The records a slot starts from when the list gives it a new type (MDC-1200, QCII, DTMF; Off -> MDC-1200).
std::string_view ListDefaultRecord(SignallingType type);
// The records the detail editor stores into (Off -> 46 "F").
std::string_view DetailDefaultRecord(SignallingType type);

// Record n (1..3) of a block: digits 7+46(n-1) .. 52+46(n-1). Shorter (or empty) when the block ends early.
std::string_view RecordOfSlot(std::string_view block, int slot);
// 46 upper-case hexadecimal digits: cut or padded with "F"; a character that is not a digit reads as "F".
std::string NormalizeRecord(std::string_view record);

// ---- The fields of a record, stated once: the codec, the detail editor and the decoded view read this.

enum class SigField : int {
    MdcACK, MdcDOS, MdcPreTime, MDCPTTID, MdcSideTone, MdcShort, MdcDPL, MdcSQ, MdcConverReset,
    MdcToneReset, MdcCallType, MdcID, MdcGroupID,
    QciiLED, QciiDPL, QciiSQ, QciiConverReset, QciiToneReset, QciiCallType, QciiID1, QciiID2,
    DtmfPreTime, DtmfPTTID, DtmfSideTone, DtmfShort, DtmfID, DtmfDurTime, DtmfIntTime,
    PhonePreTime, PhoneSideTone, PhoneShort, PhoneOver, PhoneAccCode, PhoneDeAccCode, PhoneDurTime,
    PhoneIntTime, PhoneHoldTime,
};
constexpr int kSigFieldCount = static_cast<int>(SigField::PhoneHoldTime) + 1;

enum class FieldKind {
    Flag,         // a check box: one bit
    Choice,       // a list whose entry is one bit
    PttId,        // "前置"/"后置": bit positions 1 and 4 of one digit
    Identifier,   // digits written as typed
    Seconds,      // a list of seconds with one decimal; byte = seconds x factor
    Milliseconds, // a list of 16.5 ms steps; byte = index + offset
    DtmfCode,     // 8 DTMF digits
};

struct ChoiceEntry {
    const char* text;     // the list entry
    const char* readable; // the entry as the decoded view names it
    int bit;              // the bit the entry stores
    const char* english;  // the list entry in the English interface
};

struct FieldSpec {
    SigField id;
    SignallingType type;
    FieldKind kind;
    const char* control;    // the control's name
    const char* caption;    // check box text or label; "" where the window gives none
    const char* captionEnglish; // the same in the English interface
    const char* key;        // the decoded view's name for it
    int firstDigit;         // 1-based
    int width;              // digits
    int bitPosition = 0;    // Flag, Choice: 1 (value 8) .. 4 (value 1)
    int checkedBit = 1;     // Flag: the bit's value when checked
    std::span<const ChoiceEntry> choices = {};
    int factor = 0;         // Seconds: byte per second
    int minTenths = 0;      // Seconds: list from ... to, in tenths
    int maxTenths = 0;
    int loadMinTenths = 0;  // Seconds: a loaded value is held to at least this
    int offset = 0;         // Milliseconds: byte of list entry 0
    int entries = 0;        // Milliseconds: list length
    const char* accepted = ""; // Identifier, DtmfCode: characters the key filter lets through
    int maxTyped = 0;       // Identifier, DtmfCode: longest text the key filter allows
};

const FieldSpec& FieldSpecOf(SigField field);
std::span<const FieldSpec> AllFieldSpecs();
// The fields of one type in the order of their table (the order a shared digit is written in).
std::vector<SigField> FieldsOf(SignallingType type);

// The value a control holds: Flag 0/1; Choice and PttId the list index; Seconds tenths of a second;
// Milliseconds the list index or -1 (empty); Identifier and DtmfCode the text.
struct FieldValue {
    int number = 0;
    std::string text;
    bool operator==(const FieldValue&) const = default;
};
using FieldValues = std::array<FieldValue, kSigFieldCount>;

// The selections and texts the detail editor starts with, before any record is loaded.
FieldValues InitialFieldValues();

// Sets the fields of the given type from the record. Fields the record does not decide (a PTT ID with
// neither bit set) keep their value, as do the fields of the other types.
void LoadRecordFields(std::string_view record, SignallingType type, FieldValues& values);
// The record of the given type with the fields written into its default; Off gives 46 "F". Identifiers
// of decimal digits are padded to their width in values, as the editor shows them after storing.
std::string StoreRecordFields(SignallingType type, FieldValues& values);
// Read-modify-write of a record the user edited without changing its type: only the fields whose value
// differs from `shown` (the values it was shown with) are written; every other digit stays as it was,
// the bytes no control shows included.
std::string StoreChangedFields(std::string_view record, SignallingType type, const FieldValues& shown,
                               FieldValues& values);

// List entries of a Choice, PttId, Seconds or Milliseconds field.
std::vector<std::string> FieldEntries(SigField field, Language lang = Language::Chinese);
// The check box text or label of a field.
const char* FieldCaption(SigField field, Language lang);
// The list index that shows the value, or -1 when no entry does (an empty milliseconds field, 0.0 s in
// a list that starts at 0.1).
int FieldEntryIndex(SigField field, const FieldValue& value);
// The value list entry index selects.
FieldValue FieldValueFromEntry(SigField field, int index);
// The text a control shows for the value ("0.5", "297.0", "" when empty, the entry, or the text).
std::string FieldDisplayText(SigField field, const FieldValue& value, Language lang = Language::Chinese);
// Whether the control can be used: the conversation reset of MDC-1200 only with a voice call.
bool FieldEnabled(SigField field, const FieldValues& values);

// Tenths of a second as shown ("0.5"); 16.5 ms steps as shown ("297.0").
std::string TenthsText(int tenths);
std::string StepsText(int steps);

// DTMF codes: "1"-"9" -> 1-9, "0" -> A, "*" -> B, "#" -> C, "A" -> D, "B" -> E, "D" -> 0, then "F" to 8.
std::string EncodeDtmfCode(std::string_view text);
// The reverse; an "F" is skipped wherever it stands.
std::string DecodeDtmfCode(std::string_view digits);

// Key filter of the text fields. key '\b' (Backspace) always passes; a character of the field's set
// passes upper-cased while the text is below the field's typing limit; nullopt drops the key.
std::optional<char> FilterKey(SigField field, std::string_view currentText, char key);
// Pasted or dropped text held to what typing could give: set characters only, upper case, and no
// longer than the typing limit unless the text was already longer.
std::string FilterText(SigField field, std::string_view newText, std::string_view oldText);

} // namespace zr
