/*
 * Reads and orders the automatic read backups by the moment their names encode, and finds this
 * run's backup of a given radio. TimeOfBackupName parses a name such as "2026-12-04(9.05.07).rox"
 * field by field, so each field's digit count and separator must match in turn. It then checks the
 * date and time are real. SortNewestFirst orders archives by that time. BackupOfThisRadio compares
 * a radio's leading bytes, as hex digits, against the images of this run's backups.
 */
#include "files/backup_archives.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <tuple>

#include "image/hex.h"

namespace zr {

namespace {

// Reads exactly `min`..`max` digits at pos; -1 when there are none.
int Digits(std::string_view s, size_t& pos, size_t min, size_t max) {
    size_t n = 0;
    int value = 0;
    while (pos < s.size() && n < max && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    return n >= min ? value : -1;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12, since it indexes the table directly.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// A tuple of references compares field by field, year first, so later moments compare greater.
auto Key(const LocalTime& t) { return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second); }

} // namespace

std::optional<LocalTime> TimeOfBackupName(std::string_view name) {
    // yyyy-MM-dd(H.mm.ss).rox, the ending in any case as the folder listing matches it
    size_t pos = 0;
    LocalTime t{};
    t.year = Digits(name, pos, 4, 4);
    if (t.year < 0 || !Expect(name, pos, '-')) return std::nullopt;
    t.month = Digits(name, pos, 2, 2);
    if (t.month < 0 || !Expect(name, pos, '-')) return std::nullopt;
    t.day = Digits(name, pos, 2, 2);
    if (t.day < 0 || !Expect(name, pos, '(')) return std::nullopt;
    t.hour = Digits(name, pos, 1, 2);
    if (t.hour < 0 || !Expect(name, pos, '.')) return std::nullopt;
    t.minute = Digits(name, pos, 2, 2);
    if (t.minute < 0 || !Expect(name, pos, '.')) return std::nullopt;
    t.second = Digits(name, pos, 2, 2);
    if (t.second < 0 || !Expect(name, pos, ')')) return std::nullopt;
    // "-2", "-3": another radio read in the same second
    if (pos < name.size() && name[pos] == '-') {
        ++pos;
        // Rejects "-0", "-1" and a dash with no digits (-1), and accepts "-2" through "-999";
        // "-02" reads as 2 and passes too.
        if (Digits(name, pos, 1, 3) < 2) return std::nullopt;
    }
    std::string rest(name.substr(pos));
    for (char& c : rest) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Lower-casing first lets ".ROX" and ".Rox" match as well.
    if (rest != ".rox") return std::nullopt;
    // The month is range-checked before DaysIn, which indexes by month; 2027-02-29 fails because
    // DaysIn(2027, 2) is 28.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysIn(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

void SortNewestFirst(std::vector<BackupArchive>& archives) {
    std::sort(archives.begin(), archives.end(), [](const BackupArchive& a, const BackupArchive& b) {
        if (Key(a.time) != Key(b.time)) return Key(a.time) > Key(b.time);
        // Equal times fall back to the name, so the comparison stays a strict ordering and the
        // result is repeatable.
        return a.name < b.name;
    });
}

std::string ReadableBackupTime(const LocalTime& t, Language lang) {
    char buf[64];
    const char* form = lang == Language::Chinese ? "%04d年%02d月%02d日 %02d:%02d:%02d" : "%04d-%02d-%02d %02d:%02d:%02d";
    std::snprintf(buf, sizeof buf, form, t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::string BackupOfThisRadio(const std::vector<RunBackup>& madeThisRun, std::string_view radioHead) {
    const std::string head = StripLineBreaks(radioHead);
    // The limits count hex digits, two per byte: 32 digits are bytes 0-15, and digits 36..127 are
    // bytes 18-63.
    constexpr size_t kIdentityDigits = 32, kAlignmentFrom = 36, kAlignmentTo = 128; // bytes 0-15, 18-63
    // A head too short to hold both sections matches nothing.
    if (head.size() < kAlignmentTo) return {};
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    // Walking from the back returns the newest matching backup first.
    for (auto it = madeThisRun.rbegin(); it != madeThisRun.rend(); ++it) {
        const std::string image = StripLineBreaks(it->image);
        // Images that fail IsValidImage are skipped rather than compared.
        if (!IsValidImage(image)) continue;
        const std::string_view b = image, h = head;
        if (same(b.substr(0, kIdentityDigits), h.substr(0, kIdentityDigits)) &&
            same(b.substr(kAlignmentFrom, kAlignmentTo - kAlignmentFrom), h.substr(kAlignmentFrom, kAlignmentTo - kAlignmentFrom)))
            return it->path;
    }
    return {};
}

} // namespace zr
