// Rows of fields as spreadsheets and channel-list tools exchange them: RFC 4180 quoting, with a comma
// (CSV files) or a tab (the clipboard) between fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zr {

struct TextRecord {
    int line = 0;                    // 1-based line the record starts on (a quoted field may span lines)
    std::vector<std::string> fields;
    bool blank() const;              // no field holds anything
};

struct DelimitedText {
    std::vector<TextRecord> records;
    int unclosedQuoteLine = 0;       // line of a quoted field that never closes (it ran to the end), else 0
};

// Reads CRLF, LF or CR line ends and a leading UTF-8 byte order mark. A quote opens a quoted field only
// at the start of the field; elsewhere it is an ordinary character, as spreadsheets write it. No
// record for a final line end.
DelimitedText ParseDelimited(std::string_view text, char delimiter);

// The field quoted when it holds the delimiter, a quote, a line break or edge spaces.
std::string QuoteField(std::string_view field, char delimiter);
// One record with CR LF after it (RFC 4180).
std::string JoinRecord(const std::vector<std::string>& fields, char delimiter);

} // namespace zr
