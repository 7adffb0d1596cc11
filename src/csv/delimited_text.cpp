/*
 * Splits delimited text into records one at a time, and writes records back with RFC 4180 quoting.
 * DelimitedReader keeps a position and a line count across calls to next, so records come out in
 * order and each reports the line it starts on. A quoted field that runs off the end is remembered
 * rather than treated as an error. ParseDelimited drains a reader into a vector, while QuoteField
 * and JoinRecord form the writing side.
 */
#include "csv/delimited_text.h"

namespace zr {

bool TextRecord::blank() const {
    for (const auto& f : fields)
        if (f.find_first_not_of(" \t") != std::string::npos) return false;
    return true;
}

DelimitedReader::DelimitedReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {
    // Only a byte order mark at the very start is dropped.
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
}

// A line end at `at`: its length (CR LF counts as one), or 0.
size_t DelimitedReader::lineEnd(size_t at) const {
    if (text_[at] == '\n') return 1;
    // A lone CR also counts as a line end, so text using CR alone still splits into lines.
    if (text_[at] == '\r') return (at + 1 < text_.size() && text_[at + 1] == '\n') ? 2 : 1;
    return 0;
}

bool DelimitedReader::next(TextRecord& record) {
    if (i_ >= text_.size()) return false;
    const std::string_view text = text_;
    size_t& i = i_;
    record.line = line_;
    record.fields.clear();
    std::string field;
    bool endOfRecord = false;
    while (!endOfRecord) {
        if (i < text.size() && text[i] == '"') {
            const int opened = line_;
            bool closed = false;
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Line ends inside quotes are kept in the field as written, CR LF included. They
                // still advance line_, so the next record reports the right starting line.
                if (const size_t n = lineEnd(i)) {
                    field.append(text.substr(i, n));
                    i += n;
                    ++line_;
                    continue;
                }
                field += text[i++];
            }
            // Only the first unclosed quote is recorded. Such a field consumes the rest of the
            // text.
            if (!closed && unclosedQuoteLine_ == 0) unclosedQuoteLine_ = opened;
        }
        // The unquoted part (or what follows a closing quote, kept as written).
        while (i < text.size() && text[i] != delimiter_ && lineEnd(i) == 0) field += text[i++];
        record.fields.push_back(std::move(field));
        field.clear();
        // A text ending right after a line end leaves i at the end, so the next call returns false
        // and no empty record follows. "a," before a line end still gives two fields, the second
        // one empty.
        if (i >= text.size()) {
            endOfRecord = true;
        } else if (text[i] == delimiter_) {
            ++i;
        } else {
            i += lineEnd(i);
            ++line_;
            endOfRecord = true;
        }
    }
    return true;
}

DelimitedText ParseDelimited(std::string_view text, char delimiter) {
    DelimitedText out;
    DelimitedReader reader(text, delimiter);
    // next clears and refills the same record, so each one is copied into the result.
    for (TextRecord record; reader.next(record);) out.records.push_back(record);
    out.unclosedQuoteLine = reader.unclosedQuoteLine();
    return out;
}

std::string QuoteField(std::string_view field, char delimiter) {
    const bool needs = field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!needs) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string JoinRecord(const std::vector<std::string>& fields, char delimiter) {
    std::string out;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (k) out += delimiter;
        out += QuoteField(fields[k], delimiter);
    }
    return out + "\r\n";
}

} // namespace zr
