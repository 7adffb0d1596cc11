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
    int keeps = 0;         // the channel that stays as it was because of this refusal, or 0
};
// "line 5 (Location \"3\"): ...; channel 3 stays as it was" in the interface language; the row's own
// text quoted and cut as every echo of outside text is.
std::string RejectedRowText(const RejectedRow& row, Language lang);

// Refused rows in file order: the first few kept for the message, every one counted, so that a file of
// half a million bad rows costs no more than one of twenty.
struct RejectedRows {
    static constexpr size_t kKept = 20;
    std::vector<RejectedRow> first;
    size_t count = 0;
    void add(RejectedRow row);
    bool empty() const { return count == 0; }
};
// The kept rows' texts, each after `prefix`, then one "... and N more" line for the rest.
std::vector<std::string> RejectedRowLines(const RejectedRows& rows, Language lang, const std::string& prefix = {});

// At most `shown` lines, then one "... and N more" line: a huge file must not print a line per row.
std::vector<std::string> CappedLines(std::vector<std::string> lines, size_t shown, Language lang);
// A channel list is a few dozen rows; a file far above this is not one and is refused unread.
inline constexpr long long kMaxChannelListBytes = 1024 * 1024;

struct ChannelImport {
    ChannelGrid grid{};                  // the rows given: those channels filled, all others empty
    std::array<bool, kMaxChannels> given{};
    std::array<bool, kMaxChannels> kept{}; // refused rows' channels no other row gives: they stay as they were
    int imported = 0;
    RejectedRows rejected;
    std::vector<std::string> notes;      // rows that imported with a moved value
};

// The channel table after the import: the given rows, the channels of refused rows as `before` holds
// them, every other channel empty (the list replaces the whole table).
ChannelGrid ImportedTable(const ChannelGrid& before, const ChannelImport& in);

// Columns by name (any case, spaces around ignored); Location and Frequency must be there, any other
// column may be missing (empty). A row whose Frequency is empty leaves its channel empty. Power also
// takes watts ("5.0W"): the highest wattage of the file is High, the lowest Low, any between Middle.
// Cell texts follow `lang`. `delimiter` is ',' for files and '\t' for text from a spreadsheet. A text
// with no rows, or whose first line does not name those two columns, is refused whole: nothing imports.
Result<ChannelImport> ImportChannelsCsv(std::string_view text, Language lang, char delimiter = ',');

} // namespace zr
