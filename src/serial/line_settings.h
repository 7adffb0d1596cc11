// Line settings as the transfers state them: "baud,parity,data bits,stop bits", e.g. "1200,e,7,1".
#pragma once

#include <optional>
#include <string_view>

namespace zr {

struct LineSettings {
    int baud = 1200;
    char parity = 'e'; // n, e, o, m, s
    int dataBits = 7;  // 5-8
    int stopBits = 1;  // 1 or 2
    bool operator==(const LineSettings&) const = default;
};

std::optional<LineSettings> ParseLineSettings(std::string_view text);

} // namespace zr
