/*
 * Converts between hexadecimal text and bytes or bit texts, and checks and normalises the
 * 1024-digit image text. Every conversion reads digits through one 256-entry table that gives -1
 * for a non-digit, and writes upper-case digits through HexDigit. The parsing functions answer
 * nullopt on bad input, while ByteAt and SetByte stay inside the text's bounds. RepairCount,
 * StripLineBreaks and Reverse7Bits do the byte arithmetic and clean-up the other image code relies
 * on.
 */
#include "image/hex.h"

#include <array>
#include <cstring>

namespace zr {

namespace {
// Digit values by character, -1 for anything else: one look-up per character of a 1024-digit image
// instead of three range tests.
constexpr std::array<signed char, 256> kHexValues = [] {
    // Every entry starts at -1; only the 22 digit characters get values.
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = static_cast<signed char>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) t[size_t(c)] = static_cast<signed char>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) t[size_t(c)] = static_cast<signed char>(c - 'a' + 10);
    return t;
}();
} // namespace

bool IsHexDigit(char c) { return HexValue(c) >= 0; }

// The cast keeps characters above 127 from giving a negative index; they read -1.
int HexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

// Only the low nibble counts, so ByteHex can pass a whole byte.
char HexDigit(int value) { return "0123456789ABCDEF"[value & 0xF]; }

std::string ByteHex(uint8_t value) { return {HexDigit(value >> 4), HexDigit(value)}; }

// Pairs holding a non-digit, and a trailing odd digit, are skipped. For the bytes 01 02 the count
// is 0x20000 - 3, which gives 253, or "FD".
std::string RepairCount(std::string_view hexText) {
    long running = 0x20000;
    for (size_t i = 0; i + 1 < hexText.size(); i += 2) {
        const int hi = HexValue(hexText[i]);
        const int lo = HexValue(hexText[i + 1]);
        if (hi >= 0 && lo >= 0) running -= hi * 16 + lo;
    }
    // A long text can drive running below zero; adding 256 keeps the remainder in 0-255.
    return ByteHex(static_cast<uint8_t>(((running % 256) + 256) % 256));
}

// Removes every carriage return and line feed, wherever it stands. The next position of each is
// kept, and only the one already passed is searched again. For "ab\r\ncd": "ab" is appended, the
// next carriage return is searched again, the line feed is cut with nothing appended, and "cd"
// follows.
std::string StripLineBreaks(std::string_view text) {
    std::string out;
    if (text.empty()) return out; // its data() may be null, which memchr must not see
    out.reserve(text.size());
    // Whole runs between line breaks at a time, found with memchr: most texts hold one break or none.
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto next = [&](char c) {
        const void* at = std::memchr(p, c, size_t(end - p));
        return at ? static_cast<const char*>(at) : end;
    };
    const char* cr = next('\r');
    const char* lf = next('\n');
    while (p < end) {
        const char* cut = cr < lf ? cr : lf;
        out.append(p, size_t(cut - p));
        if (cut == end) break;
        p = cut + 1;
        if (cr < p) cr = next('\r');
        if (lf < p) lf = next('\n');
    }
    return out;
}

// Succeeds only for exactly kImageDigits digits after line breaks are removed, and returns them in
// upper case.
std::optional<std::string> NormalizeImage(std::string_view memoryText) {
    std::string text = StripLineBreaks(memoryText);
    if (text.size() != kImageDigits) return std::nullopt;
    // No branch per digit: a single non-digit turns `any` negative.
    int any = 0;
    for (char& c : text) {
        const int v = HexValue(c);
        // Digit values 0-15 have no sign bit, and -1 has every bit set, so any is negative exactly
        // when some character failed.
        any |= v;
        c = HexDigit(v);
    }
    if (any < 0) return std::nullopt;
    return text;
}

bool IsValidImage(std::string_view memoryText) { return NormalizeImage(memoryText).has_value(); }

std::optional<uint8_t> ByteAt(std::string_view hex, int k) {
    // Byte k is the digits 2k and 2k+1, so both must lie inside the text.
    if (k < 0 || static_cast<size_t>(2 * k + 1) >= hex.size()) return std::nullopt;
    const int hi = HexValue(hex[2 * k]);
    const int lo = HexValue(hex[2 * k + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    return static_cast<uint8_t>(hi * 16 + lo);
}

void SetByte(std::string& hex, int k, uint8_t value) {
    // Out of range it changes nothing and reports nothing.
    if (k < 0 || static_cast<size_t>(2 * k + 1) >= hex.size()) return;
    hex[2 * k] = HexDigit(value >> 4);
    hex[2 * k + 1] = HexDigit(value);
}

std::string BytesToHex(const std::vector<uint8_t>& bytes) {
    std::string out(bytes.size() * 2, '0');
    char* p = out.data();
    for (uint8_t b : bytes) {
        *p++ = HexDigit(b >> 4);
        *p++ = HexDigit(b);
    }
    return out;
}

std::optional<std::vector<uint8_t>> HexToBytes(std::string_view hex) {
    // An odd length fails; lower-case digits are accepted here.
    if (hex.size() % 2) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]);
        const int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

// Each digit gives four characters, most significant first: "A" gives "1010". Empty text gives
// empty text.
std::optional<std::string> HexToBits(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() * 4);
    for (char c : hex) {
        // Only upper-case digits are accepted here, as the radio's texts are.
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return std::nullopt;
        const int v = HexValue(c);
        for (int bit = 3; bit >= 0; --bit) out.push_back((v >> bit) & 1 ? '1' : '0');
    }
    return out;
}

// Spaces may stand anywhere and are dropped; the rest must be a multiple of four: "1010 0001"
// gives "A1".
std::optional<std::string> BitsToHex(std::string_view bits) {
    std::string clean;
    for (char c : bits) {
        if (c == ' ') continue;
        if (c != '0' && c != '1') return std::nullopt;
        clean.push_back(c);
    }
    if (clean.size() % 4) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < clean.size(); i += 4) {
        int v = 0;
        for (size_t j = 0; j < 4; ++j) v = v * 2 + (clean[i + j] - '0');
        out.push_back(HexDigit(v));
    }
    return out;
}

// Bit i moves to bit 6-i and bit 7 is lost: 0x01 gives 0x40, and 0x80 gives 0.
uint8_t Reverse7Bits(uint8_t value) {
    uint8_t out = 0;
    for (int bit = 0; bit < 7; ++bit)
        if (value & (1u << bit)) out |= static_cast<uint8_t>(1u << (6 - bit));
    return out;
}

std::string Reverse7Bits(std::string_view twoDigits) {
    const auto b = ByteAt(twoDigits, 0);
    // Text whose first two characters are not digits comes back unchanged; characters after the
    // first two are ignored.
    return b ? ByteHex(Reverse7Bits(*b)) : std::string(twoDigits);
}

} // namespace zr
