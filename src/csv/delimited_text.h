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

// Record by record, holding one at a time: a file of half a million rows costs what one row does.
// Reads CRLF, LF or CR line ends and a leading UTF-8 byte order mark. A quote opens a quoted field only
// at the start of the field; elsewhere it is an ordinary character, as spreadsheets write it. No
// record for a final line end.
class DelimitedReader {
public:
    DelimitedReader(std::string_view text, char delimiter);
    // The next record into `record`; false at the end of the text.
    bool next(TextRecord& record);
    // Line of a quoted field that never closed (it ran to the end, so it was in the last record), else 0.
    int unclosedQuoteLine() const { return unclosedQuoteLine_; }

private:
    size_t lineEnd(size_t at) const;
    std::string_view text_;
    char delimiter_;
    size_t i_ = 0;
    int line_ = 1;
    int unclosedQuoteLine_ = 0;
};

// Every record at once, for short texts.
DelimitedText ParseDelimited(std::string_view text, char delimiter);

// The field quoted when it holds the delimiter, a quote, a line break or edge spaces.
std::string QuoteField(std::string_view field, char delimiter);
// One record with CR LF after it (RFC 4180).
std::string JoinRecord(const std::vector<std::string>& fields, char delimiter);

} // namespace zr
