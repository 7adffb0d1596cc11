#include "csv/delimited_text.h"

namespace zr {

bool TextRecord::blank() const {
    for (const auto& f : fields)
        if (f.find_first_not_of(" \t") != std::string::npos) return false;
    return true;
}

DelimitedText ParseDelimited(std::string_view text, char delimiter) {
    DelimitedText out;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t i = 0;
    int line = 1;
    // A line end at i: its length (CR LF counts as one), or 0.
    auto lineEnd = [&](size_t at) -> size_t {
        if (text[at] == '\n') return 1;
        if (text[at] == '\r') return (at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
        return 0;
    };
    while (i < text.size()) {
        TextRecord record;
        record.line = line;
        std::string field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            if (i < text.size() && text[i] == '"') {
                const int opened = line;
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
                    if (const size_t n = lineEnd(i)) {
                        field.append(text.substr(i, n));
                        i += n;
                        ++line;
                        continue;
                    }
                    field += text[i++];
                }
                if (!closed && out.unclosedQuoteLine == 0) out.unclosedQuoteLine = opened;
            }
            // The unquoted part (or what follows a closing quote, kept as written).
            while (i < text.size() && text[i] != delimiter && lineEnd(i) == 0) field += text[i++];
            record.fields.push_back(std::move(field));
            field.clear();
            if (i >= text.size()) {
                endOfRecord = true;
            } else if (text[i] == delimiter) {
                ++i;
            } else {
                i += lineEnd(i);
                ++line;
                endOfRecord = true;
            }
        }
        out.records.push_back(std::move(record));
    }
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
