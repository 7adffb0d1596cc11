/*
 * Converts port names between list entries, typed answers and devices. ComEntryNumber and
 * ParsePortInput share Saturated and the range 1 to kMaxComPort, so "COM999" is neither an entry
 * number nor an accepted answer. PortListEntries merges the held and detected entries, drops
 * duplicates and orders them by PlaceOf.
 */
#include "serial/port_choice.h"

#include <algorithm>

namespace zr {

namespace {
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// A digit string as a number, saturating well above any port number.
int Saturated(std::string_view digits) {
    // Stopping at 1,000,000 keeps a long digit run from overflowing; "99999999999" gives 1000000,
    // which is above kMaxComPort and so refused.
    long long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        if (v > 1'000'000) return 1'000'000;
    }
    return static_cast<int>(v);
}
} // namespace

std::string ComEntry(int number) { return "COM" + std::to_string(number); }

std::optional<int> ComEntryNumber(std::string_view entry) {
    // Only the capital prefix counts, so "com3" is no entry number and DeviceForEntry passes it
    // through as a device name.
    if (!entry.starts_with("COM")) return std::nullopt;
    const std::string_view digits = entry.substr(3);
    if (!AllDigits(digits)) return std::nullopt;
    const int n = Saturated(digits);
    if (n < 1 || n > kMaxComPort) return std::nullopt;
    return n;
}

std::string DeviceForEntry(std::string_view entry) {
    if (const auto n = ComEntryNumber(entry)) return ComDevice(*n);
    return std::string(entry);
}

PortInput ParsePortInput(std::string_view answer) {
    const std::string_view text = Trimmed(answer);
    if (text.empty()) return {};
    // The path test comes before the digit test, so "\\.\COM12" stays a device.
    if (text.find_first_of("/\\") != std::string_view::npos) return {PortInput::Kind::Device, 0, std::string(text)};
    std::string_view digits = text;
    // The prefix is stripped only when something follows it; "COM" alone, or "Com2", fails as not
    // digits.
    if (digits.size() > 3 && (digits.substr(0, 3) == "COM" || digits.substr(0, 3) == "com")) digits.remove_prefix(3);
    if (!AllDigits(digits)) return {PortInput::Kind::NotDigits, 0, {}};
    const int n = Saturated(digits);
    if (n < 1 || n > kMaxComPort) return {PortInput::Kind::Refused, 0, {}};
    return {PortInput::Kind::Number, n, {}};
}

namespace {
// Where an entry goes in the list: its group, then its name without the trailing number, then that number.
struct ListPlace {
    int group;
    std::string_view stem;
    long long number;
    auto operator<=>(const ListPlace&) const = default;
};

ListPlace PlaceOf(std::string_view entry) {
    // Group 3 holds everything not matched below.
    int group = 3;
    if (entry.find("ttyUSB") != std::string_view::npos || entry.starts_with("/dev/serial/by-id/")) group = 0;
    else if (entry.find("ttyACM") != std::string_view::npos) group = 1;
    else if (ComEntryNumber(entry)) group = 2;
    std::size_t end = entry.size();
    while (end > 0 && entry[end - 1] >= '0' && entry[end - 1] <= '9') --end;
    const std::string_view digits = entry.substr(end);
    return {group, entry.substr(0, end), digits.empty() ? -1 : Saturated(digits)};
}
} // namespace

std::vector<std::string> PortListEntries(const std::vector<std::string>& held, const std::vector<std::string>& detected) {
    std::vector<std::string> out;
    // Held entries go first, so their position wins over a detected duplicate; empty names are
    // skipped.
    for (const auto* list : {&held, &detected})
        for (const std::string& entry : *list)
            if (!entry.empty() && std::find(out.begin(), out.end(), entry) == out.end()) out.push_back(entry);
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        const ListPlace pa = PlaceOf(a), pb = PlaceOf(b);
        // Equal places fall back to text order, which keeps the order total: "COM01" and "COM1"
        // both give (2, "COM", 1).
        return pa != pb ? pa < pb : a < b;
    });
    return out;
}

} // namespace zr
