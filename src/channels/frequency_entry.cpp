/*
 * Turns text typed into the grid's editors into cell values, or into the reason it is refused.
 * ParseLeading reads a leading decimal exactly as whole MHz plus nine decimals, with flags that
 * drive rounding. RoundedWhole feeds the band test that NormaliseFrequency and EnterFrequency
 * share. EnterFrequency refuses any value that NormaliseFrequency would replace by a band edge,
 * then snaps the value to the raster through NormaliseFrequency and formats it with
 * FormatFrequencyCell. The remaining functions build status-line texts in the interface language,
 * read typed signalling digits, filter editor keys and match tone texts against ToneList.
 */
#include "channels/frequency_entry.h"

#include <cstdint>
#include <cstdio>

#include "image/quoted_input.h"

namespace zr {

namespace {

// A decimal number as the leading part of a text, held exactly: whole MHz, the first nine decimals
// (units of 1e-9 MHz) and whether anything non-zero follows them.
struct LeadingNumber {
    int64_t whole = 0;
    // Once whole passes 100,000,000 it stops growing and further digits only set this flag, so the
    // int64 cannot overflow.
    bool huge = false;   // more whole MHz than any band test needs
    int64_t nano = 0;    // 0 .. 999'999'999
    bool sticky = false; // non-zero digits beyond the ninth decimal
    bool halfOrMore = false, aboveHalf = false; // fraction compared with 0.5
};

// Only leading spaces and tabs are skipped, and reading stops at the first other character:
// "145.02x" reads as 145.02. For "145.025", whole is 145 and nano is 25,000,000.
LeadingNumber ParseLeading(std::string_view text) {
    LeadingNumber n;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (n.whole > 100'000'000) n.huge = true;
        else n.whole = n.whole * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        int64_t scale = 100'000'000;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            const int d = text[i] - '0';
            // Digits past the ninth decimal are not added; they only record whether the true value
            // lies above what nano holds.
            if (scale > 0) {
                n.nano += d * scale;
                scale /= 10;
            } else if (d != 0) {
                n.sticky = true;
            }
        }
    }
    // For "135.5", halfOrMore is true and aboveHalf is false. A non-zero digit after nine decimals
    // of 5 makes aboveHalf true.
    n.halfOrMore = n.nano >= 500'000'000;
    n.aboveHalf = n.nano > 500'000'000 || (n.nano == 500'000'000 && n.sticky);
    return n;
}

// Whole MHz, a half going to the even neighbour.
int64_t RoundedWhole(const LeadingNumber& n) {
    if (n.aboveHalf) return n.whole + 1;
    // An exact half goes to the even neighbour: 135.5 gives 136, and 136.5 stays 136.
    if (n.halfOrMore) return n.whole + (n.whole % 2);
    return n.whole;
}

std::string ToneRefusedText(std::string_view typed, Language lang) {
    if (lang == Language::Chinese)
        return QuotedInput(typed) + "不在亚音列表中，该格未改。请从列表中选择，或按 Esc 取消。";
    return QuotedInput(typed) + " is not in the tone list; the cell is unchanged. Pick a tone from the list, or press Esc.";
}

// Expects a non-negative count of Hz. Trailing zeros and then a bare point are dropped: 136012500
// gives "136.0125", and 145000000 gives "145".
std::string ShortestMHz(int64_t hz) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(hz / 1'000'000),
                  static_cast<long long>(hz % 1'000'000));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

} // namespace

std::string NormaliseFrequency(std::string_view typed) {
    std::string text(typed);
    const LeadingNumber first = ParseLeading(text);
    // A huge value picks the high band and exceeds its top, so it is replaced by the above-band
    // text.
    const int64_t n = first.huge ? INT64_MAX : RoundedWhole(first);
    // The upper tests are 180 and 550, not the band edges the replacement texts name.
    const ChannelBand& band = BandOfMHz(n);
    if (n < band.lowMHz) text = band.belowText;
    else if (n > band.highMHz) text = band.aboveText;
    // The text is parsed again only when a band edge replaced it.
    const LeadingNumber v = text == typed ? first : ParseLeading(text);

    // The seventh character is the third decimal only when the whole part has three digits. For
    // "136.0134" it is '1', so the raster is 6.25 kHz.
    const bool fiveKhz = text.size() < 7 || text[6] == '0' || text[6] == '5';
    const int64_t step = fiveKhz ? 5'000'000 : 6'250'000; // in 1e-9 MHz (milli-hertz)
    const int64_t value = v.whole * 1'000'000'000 + v.nano;
    int64_t q = value / step;
    const int64_t twice = 2 * (value % step);
    // For "136.0134": value 136,013,400,000, step 6,250,000, q 21,762 with remainder 900,000.
    // Twice the remainder is below the step, so q stays, and the result is 136,012,500 Hz, which
    // is "136.0125". An exact tie rounds up when digits were dropped or q is odd.
    if (twice > step || (twice == step && (v.sticky || q % 2 == 1))) ++q;
    return ShortestMHz(q * step / 1000);
}

std::string FormatFrequencyCell(std::string_view text) {
    if (text.empty()) return {};
    const LeadingNumber v = ParseLeading(text);
    // Round to 10 Hz (five decimals), half away from zero.
    int64_t tens = v.nano / 10'000;
    const int64_t rest = v.nano % 10'000;
    if (rest >= 5'000) ++tens;
    int64_t whole = v.whole;
    // Carry into MHz: 136.999996 rounds to 100,000 tens, which gives "137.00000".
    if (tens == 100'000) {
        ++whole;
        tens = 0;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%lld.%05lld", static_cast<long long>(whole), static_cast<long long>(tens));
    return buf;
}

std::string BandsText(const char* separator) {
    auto band = [](const ChannelBand& b) { return std::to_string(b.lowMHz) + "-" + std::to_string(b.highMHz) + " MHz"; };
    return band(kLowBand) + separator + band(kHighBand);
}

Result<TypedFrequency> EnterFrequency(std::string_view typed, Language lang) {
    const bool zh = lang == Language::Chinese;
    std::string_view t = typed;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    size_t digits = 0, points = 0;
    bool other = false;
    // Only spaces and tabs at either end were trimmed, so an inner space counts as another
    // character and the text is refused. A lone "." has no digit.
    for (char c : t) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else other = true;
    }
    if (other || digits == 0 || points > 1) {
        const std::string shown(typed);
        if (zh) return Fail("“" + shown + "”不是频率：请只输入数字和一个小数点（例如 145.025）。该格未改。");
        return Fail("\"" + shown + "\" is not a frequency: type digits and one point (for example 145.025). The cell is unchanged.");
    }
    const LeadingNumber v = ParseLeading(t);
    // This is the same rounding and band choice as NormaliseFrequency, so a value accepted here is
    // never replaced by a band edge there.
    const int64_t n = v.huge ? INT64_MAX : RoundedWhole(v);
    const ChannelBand& band = BandOfMHz(n);
    // "100" is below 136 and is refused. "320" rounds to 320, which is at or above the split of
    // 300 and so falls in the high band, and is refused as below 330.
    if (n < band.lowMHz || n > band.highMHz) {
        const std::string shown(t);
        if (zh) return Fail(shown + " MHz 超出对讲机的频段（" + BandsText("、") + "），该格未改。");
        return Fail(shown + " MHz is outside the radio's bands (" + BandsText(" and ") + "); the cell is unchanged.");
    }
    const std::string normalised = NormaliseFrequency(t);
    TypedFrequency out{FormatFrequencyCell(normalised), {}};
    const LeadingNumber on = ParseLeading(normalised);
    // A note is given when snapping changed the value, or when digits beyond nine decimals were
    // dropped. "145.025" is an exact 5 kHz point, so it gives no note.
    if (on.whole != v.whole || on.nano != v.nano || v.sticky) {
        const std::string shown(t);
        out.note = zh ? shown + " MHz 不在信道步进上，已改为 " + out.cell + "。"
                      : shown + " MHz is not on the channel raster: it became " + out.cell + ".";
    }
    return out;
}

std::string KeyRefusedText(char32_t c, bool tone, Language lang) {
    std::string key;
    // UTF-8 of one character, for the message.
    if (c < 0x80) key = char(c);
    else if (c < 0x800) key = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    else if (c < 0x10000) key = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    else key = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    if (lang == Language::Chinese)
        return (tone ? "亚音只能输入数字、小数点和 D、I、N：“" : "频率只能输入数字和小数点：“") + key + "”未输入。";
    return (tone ? "A tone takes only digits, a point and D, I, N: \"" : "A frequency takes only digits and a point: \"") + key +
           "\" was not typed.";
}

SignalDigits ReadSignalDigits(std::string_view typed) {
    // "0" alone waits. "00" chooses entry 0 (None) as complete, and "01" chooses entry 1 as
    // complete. "1" chooses entry 1 but is not complete, while "4", "04" and three or more
    // characters are refused.
    if (typed == "0") return {SignalDigits::Kind::Wait};
    if (typed.empty() || typed.size() > 2) return {SignalDigits::Kind::Refuse};
    int n = 0;
    for (char c : typed) {
        if (c < '0' || c > '9') return {SignalDigits::Kind::Refuse};
        n = n * 10 + (c - '0');
    }
    if (n > 3) return {SignalDigits::Kind::Refuse};
    return {SignalDigits::Kind::Choose, n, typed.size() == 2};
}

std::string SignalDigitsRefusedText(std::string_view typed, Language lang) {
    const std::string t(typed);
    if (lang == Language::Chinese) return "“" + t + "”不是信令：只能选无、01、02 或 03（对讲机有3个信令）。该格未改。";
    return "\"" + t + "\" is no signalling entry: choose None, 01, 02 or 03 (the radio has three). The cell is unchanged.";
}

// 8 is the Backspace character.
bool AcceptFrequencyKey(char32_t c) { return (c >= '0' && c <= '9') || c == '.' || c == 8; }

std::optional<char32_t> FilterToneKey(char32_t c) {
    // Everything up to '9' (57) passes: control characters, space, punctuation and digits.
    if (c <= 57) return c;
    if (c == 'D' || c == 'I' || c == 'N') return c;
    if (c == 'd' || c == 'i' || c == 'n') return c - 'a' + 'A';
    return std::nullopt;
}

Result<std::string> CanonicalToneText(std::string_view text, Language lang) {
    const auto& list = ToneList(lang);
    // An empty text is refused, not taken as none.
    if (text.empty()) return Fail(ToneRefusedText(text, lang));
    if (IsNoneText(text)) return list.front();
    auto upper = [](std::string_view s) {
        std::string u(s);
        for (char& c : u)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return u;
    };
    const std::string wanted = upper(text);
    // An exact match, ignoring ASCII case, wins first. Only then is the first entry in list order
    // that begins with the text taken, so "67" gives the earliest entry starting with 67.
    for (const auto& entry : list)
        if (upper(entry) == wanted) return entry;
    for (const auto& entry : list)
        if (upper(entry).starts_with(wanted)) return entry;
    return Fail(ToneRefusedText(text, lang));
}

} // namespace zr
