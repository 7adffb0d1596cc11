#include "image/quoted_input.h"

#include <cstdio>

namespace zr {

namespace {

// Length of the UTF-8 sequence at `at` and its code point; 0 when the bytes are not one.
size_t Utf8Sequence(std::string_view t, size_t at, char32_t* codePoint) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(t[at + k]); };
    const unsigned char lead = b(0);
    size_t n = 0;
    char32_t cp = 0, least = 0;
    // Leads C0 and C1 could only start overlong two-byte forms, and F5 and above exceed U+10FFFF,
    // so these leads are refused outright.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2, cp = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3, cp = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, cp = lead & 0x07, least = 0x10000;
    else return 0;
    if (at + n > t.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and
    // surrogates.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *codePoint = cp;
    return n;
}

// Characters that move the cursor, reorder the line or are not seen: C1 controls, line and paragraph
// separators, direction marks and overrides, zero-width and byte-order marks.
bool Hidden(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
}

std::string Escape(const char* format, unsigned value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

} // namespace

std::string QuotedInput(std::string_view text, size_t shown) {
    std::string out = "\"";
    size_t at = 0;
    // count counts characters, not bytes: a four-byte sequence and an escaped single byte each use
    // one of `shown`.
    for (size_t count = 0; at < text.size() && count < shown; ++count) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            switch (c) {
            case '\0': out += "\\0"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case 0x1B: out += "\\e"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7F) out += Escape("\\x%02X", c);
                else out += char(c);
            }
            ++at;
            continue;
        }
        char32_t cp = 0;
        const size_t n = Utf8Sequence(text, at, &cp);
        // An invalid byte is escaped alone and the scan resumes at the next byte, so a broken
        // sequence never swallows a valid character after it.
        if (n == 0) {
            out += Escape("\\x%02X", c);
            ++at;
        } else {
            if (Hidden(cp)) out += Escape("\\u%04X", unsigned(cp));
            else out.append(text.substr(at, n));
            at += n;
        }
    }
    if (at < text.size()) out += "…";
    return out + "\"";
}

} // namespace zr
