// Squelch tone texts and their radio codes, and the other small value lists of a channel row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/frequency.h"
#include "image/result.h"

namespace zr {

enum class Language { Chinese, English };

struct CtcssEntry {
    const char* text;     // "67.0"
    uint16_t receiveCode; // ~496800 / f
    uint16_t transmitCode; // ~165600 / f
};
extern const CtcssEntry kCtcssTones[42];
extern const char* const kDqtCodes[104]; // "023" ... "754", list order

// "无" / "None".
std::string NoneText(Language lang);
// True for the no-tone texts of either language and for an empty text.
bool IsNoneText(std::string_view text);
// The 251 items of the tone list: none, 42 CTCSS, 104 "DxxxN", 104 "DxxxI".
const std::vector<std::string>& ToneList(Language lang);

// A record's two-byte code to a CTCSS text, three octal digits, or the none text.
std::string ToneCodeToText(uint16_t code, FreqKind kind, Language lang = Language::Chinese);
// A grid tone text to its two-byte code; 0 for none and for anything unreadable.
uint16_t ToneTextToCode(std::string_view text, FreqKind kind);

// Whether a DCS code (its value: octal 23 is 19) goes onto one side of a record and reads back as itself.
// The record keeps the value in two bytes and every reader looks them up among that side's
// CTCSS codes first: 66 values (24 receive, 42 transmit, such as 4650 = 0x09A8, transmit 67.0) read back
// as a CTCSS tone, and a value above octal 7777 as none. The refusal is the rest of a sentence
// ("cannot be stored: ...") for a caller that names the code.
Result<void> DcsCodeStorable(unsigned value, FreqKind side, Language lang);

// Receive then transmit type: '0' none, '1' CTCSS, 'N' DQT, 'I' inverted DQT.
std::string ToneFlagsToTypes(uint8_t flags);
uint8_t ToneTypesToFlags(std::string_view rxText, std::string_view txText);
// The grid text of one side of a record: that side's code (bytes 7-8 or 9-10) and the flag byte 13.
std::string DecodeTone(uint16_t code, uint8_t flags, FreqKind side, Language lang);

// Power: items 0-2 "高功率"/"High", "中功率"/"Middle", "低功率"/"Low".
std::string PowerText(int index, Language lang);
// Index 0-2 of a power text in either language; nullopt for others.
std::optional<int> PowerIndex(std::string_view text);
// High nibble of byte 14 to the power text (empty for bits 00).
std::string DecodePower(int highNibble, Language lang);
// New high nibble: the two high bits from the text (11 for unknown texts), the two low bits kept.
int EncodePower(int highNibble, std::string_view powerText);

// 0 -> none text, else two-digit decimal ("01", "10").
std::string DecodeSignallingNumber(uint8_t value, Language lang);
// None text -> 0, else the leading decimal number (no digits -> 0); nullopt above 255, which the byte
// cannot hold (the field then keeps its previous value).
std::optional<uint8_t> EncodeSignallingNumber(std::string_view text);

} // namespace zr
