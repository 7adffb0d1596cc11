// Reading one channel value from outside text (a CSV file, a spreadsheet on the clipboard) into the
// grid's cell text, with the grid's rules: the editor's bands and channel raster, the tone list, the
// power list, signalling entries 1-3. A value the radio cannot hold gives the reason instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "image/result.h"
#include "image/tones.h"

namespace zr {

// A cell text the radio can hold; the functions below give why not (in the interface language) instead.
struct CellValue {
    std::string cell;
    std::string note;    // set when the value was moved (onto the channel raster) or kept off the lists
};

// Text for messages in the interface language.
inline std::string Say(Language lang, const char* chinese, const char* english) {
    return lang == Language::Chinese ? chinese : english;
}

// A decimal MHz number: digits, an optional "." and digits; spaces around are allowed.
std::optional<int64_t> ParseStrictMHz(std::string_view text);

// A frequency in MHz as a five-decimal cell ("145.01250"). One that the channel field holds exactly
// (446.00625, 400.00375) is kept, as a radio read shows it; any other is put on the channel raster
// exactly as the grid's frequency editor does. Unlike the editor, a frequency outside the bands is
// refused, not replaced by a band edge. `what` names the value in messages ("receive frequency").
Result<CellValue> FrequencyCell(std::string_view mhzText, const std::string& what, Language lang,
                                FreqKind kind = FreqKind::Receive);

// One side's tone as a cell of the tone list. Accepts the list's texts in any case, either language's
// "none" and an empty text, CTCSS tones by value ("67", "67.00") and DCS codes with or without the leading
// zero ("D23N"). A DCS code outside the standard list that the record can hold on that side (octal up to
// 7777, as a radio read shows it: "D01N", "D7777I") is kept as given, with a note; one that would read
// back as another tone (DcsCodeStorable) is refused.
Result<CellValue> ToneCell(std::string_view text, const std::string& what, Language lang, FreqKind side);

// A DCS cell ("D4650N") for one side, or why the record cannot carry it; `what` names the side.
Result<CellValue> DcsCell(const std::string& code, char polarity, const std::string& what, Language lang,
                          FreqKind side);

// The index in the CTCSS table of a tone given by value ("88.5", "88.50", "88"); nullopt when not there.
std::optional<int> CtcssIndex(std::string_view text);
// The three octal digits of a standard DCS code given as "23", "023" or "0023"; nullopt when not one.
std::optional<std::string> DcsCode(std::string_view text);
// Any code the record holds (octal 0-7777) in the form the decoder shows it: the octal digits, one "0"
// put in front of fewer than three ("1" -> "01", "23" -> "023", "7777"); nullopt when not one.
std::optional<std::string> AnyDcsCode(std::string_view text);

// The power list entry 0-2 of a text: the list's texts in either language and in any case, and the usual
// short forms ("H", "Hi", "Mid", "Med", "M", "L", "Lo").
std::optional<int> PowerLevel(std::string_view text);
// Watts as channel-list tools write them ("5W", "5.0 W", "500mW", "0.5"); nullopt when not a number.
std::optional<double> Watts(std::string_view text);

// Signalling: empty, "0", either "none" -> no signalling; 1-3 (also "01") -> entry; 4-255, which the
// record can hold though no entry has that number, kept with a note; else refused.
Result<CellValue> SignallingCell(std::string_view text, const std::string& what, Language lang);

// Spaces and tabs taken off both ends.
std::string_view Trimmed(std::string_view text);

} // namespace zr
