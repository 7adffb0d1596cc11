// The three-byte frequency field of a channel record.
//
//  d1       d2      d3      d4      d5      d6      (nibbles of the three bytes)
//  AA BB x  count of B (10 bits: d2&7, d3, d4>>1)    ~(A count: d4 bit0->8A, d5) ~(12A count: d6)
//  bits 23-22: A and C   bits 21-20: step B   bit 19 ignored
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

enum class FreqKind { Receive, Transmit }; // "R" and "T"

// The three bytes of the field; d1 is the first byte's high nibble.
using FrequencyField = std::array<uint8_t, 3>;

// Frequency in hertz of a field; nullopt when it is not three bytes long.
std::optional<int64_t> DecodeFrequencyHz(std::span<const uint8_t> field, FreqKind kind);
// "400.00000" (five decimals); empty text for a short field.
std::string DecodeFrequency(std::span<const uint8_t> field, FreqKind kind);

// The field for a frequency text in MHz ("410.0125"). A frequency on none of the field's steps
// (6.25, 5, 3.75, 3.125 kHz) is first snapped to the channel raster, as the grid editor does. nullopt for
// text that is not a frequency or lies outside what the field can hold.
std::optional<FrequencyField> EncodeFrequency(std::string_view mhzText, FreqKind kind);
std::optional<FrequencyField> EncodeFrequencyHz(int64_t hz, FreqKind kind);

// Parses "410.0125" exactly to hertz (up to six decimals; more are rounded). nullopt when not a number.
std::optional<int64_t> ParseMHz(std::string_view text);
// Nearest multiple of the channel step (half to the even multiple): 5 kHz when the third decimal digit
// of the text is '0' or '5' or missing (pass 0), else 6.25 kHz. The grid editor's rule.
int64_t SnapToChannelRaster(int64_t hz, char thirdDecimal);
std::string FormatMHz(int64_t hz, int decimals = 5);

} // namespace zr
