/*
 * Parses "baud,parity,data bits,stop bits" text into LineSettings and gives nullopt for anything
 * outside the ranges that the struct's fields allow.
 */
#include "serial/line_settings.h"

#include <charconv>
#include <string>
#include <vector>

namespace zr {

namespace {
// The whole view must be one decimal int; trailing characters, an empty field or an overflow give
// nullopt.
std::optional<int> Number(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
} // namespace

std::optional<LineSettings> ParseLineSettings(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Also splitting at i == size catches the last field, so "1200,e,7,1" gives four parts, and
    // empty fields stay as empty parts.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() != 4 || parts[1].size() != 1) return std::nullopt;
    LineSettings s;
    auto baud = Number(parts[0]);
    auto data = Number(parts[2]);
    auto stop = Number(parts[3]);
    // OR-ing 0x20 folds an ASCII capital to lower case, so "E" is taken as 'e'.
    const char parity = static_cast<char>(parts[1][0] | 0x20);
    if (!baud || *baud <= 0 || !data || *data < 5 || *data > 8 || !stop || (*stop != 1 && *stop != 2))
        return std::nullopt;
    if (std::string_view("neoms").find(parity) == std::string_view::npos) return std::nullopt;
    s.baud = *baud;
    s.parity = parity;
    s.dataBits = *data;
    s.stopBits = *stop;
    return s;
}

} // namespace zr
