/*
 * Holds the serial-number rules: key-by-key filtering for the edit box, normalising to exactly
 * kSerialLength characters of 0-9 and A-Z, sorting a text into empty, all-zero or armable, the
 * messages in both languages, and a hex spelling of the result. Upper and SerialChar are shared,
 * so keys, normalising and arming accept exactly the same characters.
 */
#include "settings/serial_number.h"

#include <cstdio>

namespace zr {

namespace {
constexpr char32_t kBackspace = 8;
constexpr char32_t kDelete = 127;

// ASCII letters only; anything else comes back unchanged and is then refused by SerialChar.
char32_t Upper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
bool SerialChar(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }
} // namespace

SerialKey FilterSerialKey(int length, int selected, char32_t c) {
    // Keys that shorten the text are never "too long": refusing them would leave a full box that
    // cannot be corrected with Backspace.
    if (c == kBackspace || c == kDelete) return {SerialKeyAction::Pass};
    // length - selected is what stays once the typed key replaces the selection: length 10 with 0
    // selected is TooLong, while 10 with 3 selected leaves 7 and goes on.
    if (length - selected >= kSerialLength) return {SerialKeyAction::TooLong};
    const char32_t u = Upper(c);
    if (!SerialChar(u)) return {SerialKeyAction::Discard};
    return {SerialKeyAction::Insert, u};
}

std::string NormaliseSerial(std::string_view text) {
    std::string s;
    for (char c : text) {
        // The cast through unsigned char keeps bytes from 128 to 255, such as UTF-8 pieces, out of
        // the range SerialChar accepts, so they are dropped.
        const char u = char(Upper(char32_t(static_cast<unsigned char>(c))));
        if (SerialChar(char32_t(static_cast<unsigned char>(u)))) s.push_back(u);
        // Characters after the tenth kept one are ignored.
        if (int(s.size()) == kSerialLength) break;
    }
    // Example: "zr18-77" keeps ZR1877 and pads to ZR18770000; text with no usable character
    // becomes ten zeros.
    s.resize(kSerialLength, '0');
    return s;
}

SerialArming ArmingOf(std::string_view text) {
    bool any = false;
    for (char c : text) any = any || SerialChar(Upper(char32_t(static_cast<unsigned char>(c))));
    if (!any) return SerialArming::Empty;
    // Examples: " -" is Empty, "0-0" pads to all zeros and is Confirm, "a" is Arm.
    return NormaliseSerial(text) == std::string(kSerialLength, '0') ? SerialArming::Confirm : SerialArming::Arm;
}

std::string ConfirmSerialQuestion(std::string_view serial, Language lang) {
    const std::string s(serial);
    if (lang == Language::Chinese)
        return "机身编号 " + s + " 全是0，是清空编号框后补出的编号。\n确定要在下次写频时把对讲机的机身编号改为 " + s + " 吗？";
    return "The serial number " + s + " is all zeros, what an emptied box becomes.\nGive the radio the serial number " +
           s + " at the next write?";
}

std::string SerialBecameText(const std::string& typed, const std::string& became, Language lang) {
    if (lang == Language::Chinese) return "序列号“" + typed + "”已整理为 " + became;
    return "The serial number \"" + typed + "\" became " + became;
}

std::string EmptySerialText(Language lang) {
    return lang == Language::Chinese ? "请先输入序列号，再勾选修改！" : "Enter the serial number first, then tick Edit.";
}

std::string StrToHex(std::string_view text) {
    std::string out;
    char buf[4];
    for (char c : text) {
        // %X does not pad, so a byte below 0x10 gives one digit. Normalised serials hold only
        // 0x30-0x5A, so each character gives two digits, twenty in all. buf fits "FF" and the
        // terminator.
        std::snprintf(buf, sizeof buf, "%X", unsigned(static_cast<unsigned char>(c)));
        out += buf;
    }
    return out;
}

} // namespace zr
