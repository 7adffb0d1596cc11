// The channel table in the generic CSV format that multi-radio programming tools exchange:
//
//   Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,
//   CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,RxSignal,TxSignal
//
// Frequency and Offset in MHz with six decimals. Duplex "" (transmit = receive), "+"/"-" (Offset is the
// shift), "split" (Offset is the transmit frequency), "off" (no transmit frequency). Tone "" none, "Tone"
// (transmit CTCSS rToneFreq), "TSQL" (CTCSS cToneFreq both ways), "DTCS" (DCS DtcsCode both ways),
// "Cross" (CrossMode: transmit side "Tone" rToneFreq / "DTCS" DtcsCode, receive side "Tone" cToneFreq /
// "DTCS" RxDtcsCode). DtcsPolarity: transmit then receive, N normal, R inverted. Power "High", "Middle",
// "Low". RxSignal/TxSignal: the signalling entry 0-3, this radio's own columns (other tools ignore them).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "image/radio_model.h"
#include "image/result.h"

namespace zr {

constexpr int kCsvColumnCount = 23;
extern const std::array<const char*, kCsvColumnCount> kCsvColumns;

struct CsvExport {
    std::string text;                // header and one row per channel, CR LF line ends
    int channels = 0;
    std::vector<std::string> notes;  // values the file cannot carry as the grid shows them
};

// The channels of the grid (rows with a receive frequency). Mode follows the radio's system deviation
// (2.5 kHz NFM, 5 kHz FM).
CsvExport ExportChannelsCsv(const ChannelGrid& grid, const RadioSettings& settings, Language lang);

struct RejectedRow {
    int line = 0;          // line of the file where the row starts
    std::string location;  // as the row gives it
    std::string reason;    // in the interface language
};
// "line 5 (Location 17): Location must be 1-16" in the interface language.
std::string RejectedRowText(const RejectedRow& row, Language lang);
// At most `shown` lines, then one "... and N more" line: a huge file must not print a line per row.
std::vector<std::string> CappedLines(std::vector<std::string> lines, size_t shown, Language lang);
// A channel list is a few dozen rows; a file far above this is not one and is refused unread.
inline constexpr long long kMaxChannelListBytes = 1024 * 1024;

struct ChannelImport {
    ChannelGrid grid{};                  // the new table: given rows filled, all others empty
    std::array<bool, kMaxChannels> given{};
    int imported = 0;
    std::vector<RejectedRow> rejected;   // row by row, in file order
    std::vector<std::string> notes;      // rows that imported with a moved value
};

// Columns by name (any case, spaces around ignored); Location and Frequency must be there, any other
// column may be missing (empty). A row whose Frequency is empty leaves its channel empty. Power also
// takes watts ("5.0W"): the highest wattage of the file is High, the lowest Low, any between Middle.
// Cell texts follow `lang`. `delimiter` is ',' for files and '\t' for text from a spreadsheet. A text
// with no rows, or whose first line does not name those two columns, is refused whole: nothing imports.
Result<ChannelImport> ImportChannelsCsv(std::string_view text, Language lang, char delimiter = ',');

} // namespace zr
