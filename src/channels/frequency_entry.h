// What the grid's in-place editors accept: the frequency editor's band limits and channel raster, and
// the key filters of the frequency and tone editors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "image/result.h"
#include "image/tones.h"

namespace zr {

// The radio's two bands as the grid holds them, in whole MHz, and the split that picks one. A typed value
// beyond a band is replaced by the edge text, which is not the limit itself (180 -> "174.00000").
struct ChannelBand {
    int lowMHz, highMHz;
    const char* belowText;
    const char* aboveText;
};
inline constexpr int kBandSplitMHz = 300;
inline constexpr ChannelBand kLowBand{136, 180, "136.00000", "174.00000"};
inline constexpr ChannelBand kHighBand{330, 550, "400.00000", "470.00000"};
constexpr const ChannelBand& BandOfMHz(int64_t mhz) { return mhz < kBandSplitMHz ? kLowBand : kHighBand; }

// A typed frequency (not empty) brought into a band and onto a channel raster:
//  - the leading number, rounded to whole MHz (half to even), picks the band: below 300 it is held to
//    136-180 (below 136 -> "136.00000", above 180 -> "174.00000"); from 300 on to 330-550 (below 330 ->
//    "400.00000", above 550 -> "470.00000");
//  - the seventh character of the text (the third decimal) picks the raster: "0", "5" or a shorter
//    text 5 kHz, anything else 6.25 kHz; the value goes to the nearest raster point (half to even);
//  - the result is the shortest decimal text ("136.0125").
// Decimal point is always ".", whatever the locale.
std::string NormaliseFrequency(std::string_view text);

// The text of a committed cell: five decimals ("136.01250"); empty stays empty.
std::string FormatFrequencyCell(std::string_view text);

// The bands as a reader sees them: "136-180 MHz" + separator + "330-550 MHz".
std::string BandsText(const char* separator);

// What a frequency typed into the grid becomes, or why it is refused (the cell then stays as it was):
//
//   typed        cell          note
//   "145"        145.00000     -
//   "146.52"     146.52000     -
//   "135.6"      135.60000     -            (counts as 136 MHz for the band test)
//   "136.0134"   136.01250     "136.0134 MHz is not on the channel raster: it became 136.01250."
//   "999"        refused       outside the bands 136-180 MHz and 330-550 MHz
//   "100", "250", "320", "600"  refused     (never the band edge in its place)
//   "4x0.5"      refused       only digits and one point
//   "1.2.3", "." refused       not a frequency
//
// A typo never turns into another frequency silently: the band test and the raster are those of
// NormaliseFrequency, but a value it would replace by a band edge is refused, and a value it moves onto
// the raster carries a note that says what it became. The texts follow the interface language.
struct TypedFrequency {
    std::string cell; // five decimals
    std::string note; // empty unless the value was moved onto the raster
};
Result<TypedFrequency> EnterFrequency(std::string_view text, Language lang);

// What the status line says for a key the frequency editor (tone: the tone editor) does not take.
std::string KeyRefusedText(char32_t c, bool tone, Language lang);

// Digits typed into a signalling cell, one after another: "1" or "01" choose entry 1 (0 is None), "0"
// waits for the next digit, and a number the radio has no entry for (it has three) is refused.
struct SignalDigits {
    enum class Kind { Choose, Wait, Refuse } kind = Kind::Wait;
    int entry = 0;         // Choose: 0 None, 1-3
    bool complete = false; // Choose: no further digit can follow
};
SignalDigits ReadSignalDigits(std::string_view typed);
std::string SignalDigitsRefusedText(std::string_view typed, Language lang);

// Frequency editor: digits, "." and Backspace.
bool AcceptFrequencyKey(char32_t c);

// Tone editor: control characters, space, punctuation up to "/", digits, and D, I, N (d, i, n raised).
// nullopt: the key is dropped.
std::optional<char32_t> FilterToneKey(char32_t c);

// The tone list entry a typed text stands for: the entry itself (any case, either language's "none"),
// else the first entry it begins ("67" -> "67.0", "D02" -> "D023N"). A text that names none gives the
// tone editor's status line, which says the cell stays as it was.
Result<std::string> CanonicalToneText(std::string_view text, Language lang);

} // namespace zr
