/*
 * Turns one cell of outside text into the grid's cell text, or into a failure message in the
 * interface language. Each public converter first trims spaces and tabs, then checks the text
 * against the shape the grid expects. Frequencies are parsed strictly and put on the channel
 * raster; tones are matched against the CTCSS table or read as octal DCS codes; power and
 * signalling are looked up in their lists. A CellValue's note is set when a value was moved or
 * kept off a list. Fail names the value by `what`.
 */
#include "csv/channel_values.h"

#include <cstdlib>

#include "channels/frequency_entry.h"
#include "image/frequency.h"
#include "image/quoted_input.h"

namespace zr {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The comparison is ASCII-only: Lower changes just A-Z, so bytes of other scripts must match
// exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "88.5" -> 885 tenths; nullopt when not a number or finer than a tenth.
std::optional<int> Tenths(std::string_view t) {
    int whole = 0, tenth = 0;
    size_t i = 0;
    bool digits = false;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
        // Checked before the multiply so that whole stays far below the int limit; longer numbers
        // are refused.
        if (whole > 100000) return std::nullopt;
        whole = whole * 10 + (t[i] - '0');
        digits = true;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        // Only the first decimal counts, and later decimals must be zeros. So "88.50" gives 885,
        // while "88.55" gives nullopt.
        for (int n = 0; i < t.size() && IsDigit(t[i]); ++i, ++n) {
            digits = true;
            if (n == 0) tenth = t[i] - '0';
            else if (t[i] != '0') return std::nullopt;
        }
    }
    // Rejects an empty text, a bare ".", and anything with a trailing character such as "88.5Hz".
    if (!digits || i != t.size()) return std::nullopt;
    return whole * 10 + tenth;
}

CellValue Cell(std::string cell) { return CellValue{std::move(cell), {}}; }

} // namespace

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<int64_t> ParseStrictMHz(std::string_view text) {
    const std::string_view t = Trimmed(text);
    size_t i = 0, digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0 || i != t.size()) return std::nullopt;
    return ParseMHz(t);
}

Result<CellValue> FrequencyCell(std::string_view mhzText, const std::string& what, Language lang,
                                FreqKind kind) {
    const std::string_view t = Trimmed(mhzText);
    const auto hz = ParseStrictMHz(t);
    if (!hz) return Fail(what + " " + QuotedInput(t) + Say(lang, " 不是以MHz为单位的频率", " is not a frequency in MHz"));
    // The editor reads the raster from the third decimal of the text: give it the number in full form.
    const std::string canonical = FormatMHz(*hz, 6);
    const std::string normalised = NormaliseFrequency(canonical);
    const auto snapped = ParseMHz(normalised);
    // Inside the bands the editor moves a value by at most half a 6.25 kHz step; anything further is
    // the band edge it would have put in its place.
    if (!snapped || std::llabs(*snapped - *hz) > 3125)
        return Fail(what + " " + std::string(t) + // as typed: a rounded figure could lie inside the bands
                    (lang == Language::Chinese ? " MHz 超出对讲机的频段（" + BandsText("、") + "）"
                                               : " MHz is outside the radio's bands (" + BandsText(" and ") + ")"));
    // A frequency the field holds as it is (a radio's 446.00625 among them) is what a read shows.
    const std::string asShown = FormatMHz(*hz, 5);
    // The five-decimal text is kept when it survives an encode and decode on this side unchanged.
    // Otherwise the raster-normalised text is used, with a note only if snapping actually moved
    // the frequency.
    if (const auto field = EncodeFrequency(asShown, kind); field && DecodeFrequency(*field, kind) == asShown)
        return Cell(asShown);
    CellValue v = Cell(FormatFrequencyCell(normalised));
    if (*snapped != *hz)
        v.note = what + " " + FormatMHz(*hz, 6) + Say(lang, " MHz 已按信道步进改为 ", " MHz put on the channel raster: ") +
                 v.cell;
    return v;
}

std::optional<int> CtcssIndex(std::string_view text) {
    // The input and each table text both go through Tenths, so "88.5" and "88.50" both give 885.
    // The first table entry that also reduces to 885 supplies the index.
    const auto wanted = Tenths(Trimmed(text));
    if (!wanted) return std::nullopt;
    for (int i = 0; i < int(std::size(kCtcssTones)); ++i)
        if (Tenths(kCtcssTones[i].text) == wanted) return i;
    return std::nullopt;
}

// Up to four octal digits, blanks around them allowed.
static std::optional<int> OctalValue(std::string_view text) {
    const std::string_view t = Trimmed(text);
    // At most four digits keeps the value within 0-4095, which is octal 7777; an empty text is
    // refused.
    if (t.empty() || t.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : t) {
        if (c < '0' || c > '7') return std::nullopt;
        value = value * 8 + (c - '0');
    }
    return value;
}

std::optional<std::string> DcsCode(std::string_view text) {
    const std::optional<int> parsed = OctalValue(text);
    if (!parsed) return std::nullopt;
    const int value = *parsed;
    // Each digit is taken modulo 8, so they only spell the code when value is below 512, which the
    // next line checks. For example, "0023" gives 19 and then "023".
    const std::string code{char('0' + value / 64 % 8), char('0' + value / 8 % 8), char('0' + value % 8)};
    if (value >= 512) return std::nullopt;
    for (const char* known : kDqtCodes)
        if (code == known) return code;
    return std::nullopt;
}

std::optional<std::string> AnyDcsCode(std::string_view text) {
    const std::optional<int> parsed = OctalValue(text);
    if (!parsed) return std::nullopt;
    const int value = *parsed;
    std::string octal;
    for (int v = value; v; v /= 8) octal.insert(octal.begin(), char('0' + v % 8));
    if (octal.empty()) octal = "0";
    // Only one zero is added, so "1" becomes "01" and 0 becomes "00", while three or four digits
    // stay as they are.
    if (octal.size() < 3) octal.insert(octal.begin(), '0');
    return octal;
}

Result<CellValue> DcsCell(const std::string& code, char polarity, const std::string& what, Language lang,
                          FreqKind side) {
    unsigned value = 0;
    // Recovers the number from the octal digits for DcsCodeStorable: "023" gives 19.
    for (char c : code) value = value * 8 + unsigned(c - '0');
    CellValue v = Cell("D" + code + polarity);
    if (const Result<void> storable = DcsCodeStorable(value, side, lang); !storable)
        return Fail(what + " " + v.cell + " " + storable.error());
    // A storable code outside the standard list still succeeds; only the note tells the caller it
    // was kept as given.
    if (!DcsCode(code))
        v.note = what + " " + v.cell + Say(lang, " 不是标准数字亚音，按原样保留", " is not a standard DCS code; kept as given");
    return v;
}

Result<CellValue> ToneCell(std::string_view text, const std::string& what, Language lang, FreqKind side) {
    const std::string_view t = Trimmed(text);
    if (IsNoneText(t) || SameIgnoringCase(t, "none")) return Cell(NoneText(lang));
    if (t.size() >= 3 && (t.front() == 'D' || t.front() == 'd')) {
        // Clearing bit 0x20 upper-cases an ASCII letter, so lower-case "n" and "i" match too. The
        // text between the leading "D" and this last letter is the code: "d23n" reads 23 with
        // polarity N.
        const char polarity = char(t.back() & ~0x20);
        const auto code = AnyDcsCode(t.substr(1, t.size() - 2));
        if ((polarity == 'N' || polarity == 'I') && code) return DcsCell(*code, polarity, what, lang, side);
        return Fail(what + " " + QuotedInput(t) + Say(lang, " 不是对讲机的数字亚音（DxxxN 或 DxxxI）",
                                                      " is not one of the radio's DCS codes (DxxxN or DxxxI)"));
    }
    // Anything that is not "none" and does not start with D is tried as a CTCSS value. The cell
    // takes the table's own text, not the input.
    if (const auto i = CtcssIndex(t)) return Cell(kCtcssTones[*i].text);
    return Fail(what + " " + QuotedInput(t) + Say(lang, " 不在对讲机的亚音列表中", " is not in the radio's tone list"));
}

std::optional<int> PowerLevel(std::string_view text) {
    const std::string_view t = Trimmed(text);
    // The list's own texts are tried first; the short forms below apply only when PowerIndex finds
    // nothing.
    if (const auto i = PowerIndex(t)) return i;
    static constexpr struct {
        const char* text;
        int level;
    } kNames[] = {{"high", 0}, {"hi", 0}, {"h", 0},      {"middle", 1}, {"mid", 1}, {"med", 1},
                  {"medium", 1}, {"m", 1}, {"low", 2}, {"lo", 2},     {"l", 2}};
    for (const auto& n : kNames)
        if (SameIgnoringCase(t, n.text)) return n.level;
    return std::nullopt;
}

std::optional<double> Watts(std::string_view text) {
    std::string_view t = Trimmed(text);
    double scale = 1.0;
    // "mW" is checked before "W", since the single-letter test alone would leave the "m" in the
    // number. For example, "500mW" reads 500 and is scaled to 0.5.
    if (t.size() >= 2 && SameIgnoringCase(t.substr(t.size() - 2), "mw")) {
        scale = 0.001;
        t.remove_suffix(2);
    } else if (!t.empty() && (t.back() == 'W' || t.back() == 'w')) {
        t.remove_suffix(1);
    }
    t = Trimmed(t);
    size_t i = 0, digits = 0;
    double value = 0, place = 0;
    for (; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            ++digits;
            // place is 0 before the point. After it, each digit first divides place by ten, so
            // "5.25" adds 0.2 and then 0.05. A second point is refused because place is no longer
            // 0.
            if (place == 0) value = value * 10 + (t[i] - '0');
            else value += (t[i] - '0') * (place /= 10);
        } else if (t[i] == '.' && place == 0) {
            place = 1;
        } else {
            return std::nullopt;
        }
        if (value > 1e9) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    return value * scale;
}

Result<CellValue> SignallingCell(std::string_view text, const std::string& what, Language lang) {
    const std::string_view t = Trimmed(text);
    if (IsNoneText(t) || SameIgnoringCase(t, "none")) return Cell(NoneText(lang));
    // At most three digits keeps atoi within 999; longer or non-digit texts fall through to the
    // refusal. An empty text that IsNoneText does not take also passes this test and reads as 0.
    if (t.size() <= 3 && t.find_first_not_of("0123456789") == std::string_view::npos) {
        const int n = std::atoi(std::string(t).c_str());
        if (n <= 3) return Cell(DecodeSignallingNumber(uint8_t(n), lang));
        // A radio may hold a number no entry has; it goes back as it came.
        if (n <= 255) {
            CellValue v = Cell(DecodeSignallingNumber(uint8_t(n), lang));
            v.note = what + " " + v.cell + Say(lang, " 不是信令列表中的项（1-3），按原样保留",
                                               " names no entry of the signalling list (1-3); kept as given");
            return v;
        }
    }
    return Fail(what + " " + QuotedInput(t) + Say(lang, " 不是信令（无、1-3）", " is not a signalling entry (none or 1-3)"));
}

} // namespace zr
