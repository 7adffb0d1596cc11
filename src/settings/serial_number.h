// The serial number a dealer may give a radio: what may be typed, and the ten characters it becomes.
#pragma once

#include <string>
#include <string_view>

#include "image/tones.h"

namespace zr {

constexpr int kSerialLength = 10;

enum class SerialKeyAction {
    Insert,  // insert `character` (a letter may have been turned to upper case)
    Pass,    // an editing key (Backspace, Delete): let the box handle it
    Discard, // silently dropped
    TooLong  // dropped, and the user is told the number cannot be longer
};
struct SerialKey {
    SerialKeyAction action;
    char32_t character = 0;
};

// A typed character for a box holding `length` characters of which `selected` are selected (and would
// be replaced). Digits and A-Z pass, a-z become upper case, Backspace and Delete always pass.
SerialKey FilterSerialKey(int length, int selected, char32_t c);

// The ten characters written to the radio: only 0-9 and A-Z kept (a-z raised; spaces, line breaks and
// anything pasted that the radio cannot hold dropped), cut to ten, padded with "0" at the end.
std::string NormaliseSerial(std::string_view text);

// What ticking "修改" (or leaving the box while it is ticked) may do with the box's text.
enum class SerialArming {
    Empty,   // nothing the radio can hold: refused, nothing armed
    Confirm, // all zeros ("0000000000", what a cleared box pads to): armed only when the user confirms it
    Arm,     // any other number: armed
};
SerialArming ArmingOf(std::string_view text);
// The question for Confirm, naming the exact number.
std::string ConfirmSerialQuestion(std::string_view serial, Language lang);
// The refusal for Empty.
std::string EmptySerialText(Language lang);
// The box padded or closed up what was typed ("ZR18-77" became ZR18770000): said on the status line.
std::string SerialBecameText(const std::string& typed, const std::string& became, Language lang);

// Each character's code as hexadecimal digits, no leading zeros ("A1" -> "4131").
std::string StrToHex(std::string_view text);

} // namespace zr
