// The signalling entries decoded as a person reads them, for `zrtool show --json` and other read-outs.
// A small structure rather than JSON text: the printer decides the format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

enum class ViewKind { Integer, Decimal, Text, Boolean, Null };

// value holds the JSON literal for Integer ("1"), Decimal ("0.5", "297.0") and Boolean ("true"), the raw
// (unescaped) text for Text, and nothing for Null.
struct ViewField {
    std::string key;
    ViewKind kind;
    std::string value;
    bool operator==(const ViewField&) const = default;
};
using ViewEntry = std::vector<ViewField>;

// One entry per record of the section (count held to 0..3), in slot order: "slot", "type" ("MDC-1200",
// "QCII", "DTMF", "DTMF/PHONE", or "off" for a record not in use, of an unknown type or cut short),
// then the fields of that type in the order of the record's field table.
std::vector<ViewEntry> DescribeSignalling(std::span<const uint8_t> section, int count);

} // namespace zr
