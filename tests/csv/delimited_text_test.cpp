/*
 * Checks ParseDelimited against text as spreadsheets write it: CRLF, LF and lone CR line ends,
 * doubled quotes, delimiters and line breaks inside quotes, a leading UTF-8 byte order mark and
 * tab delimiters. Each case compares every record's fields and the line it starts on. Further
 * tests check that an unclosed quote is reported with its line, and that JoinRecord output parses
 * back to the same fields.
 */
#include "csv/delimited_text.h"

#include <gtest/gtest.h>

using namespace zr;

namespace {

using Fields = std::vector<std::string>;

TEST(DelimitedText, ReadsQuotingAndLineEndsAsSpreadsheetsWriteThem) {
    struct Case {
        const char* text;
        char delimiter;
        std::vector<Fields> records;
        std::vector<int> lines;
    } cases[] = {
        {"a,b,c\r\n1,2,3\r\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}, {1, 2}},
        {"a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"a,b\r1,2\r", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"\"x, y\",\"say \"\"hi\"\"\",", ',', {{"x, y", "say \"hi\"", ""}}, {1}},
        {"\"two\r\nlines\",z\r\nnext,1\r\n", ',', {{"two\r\nlines", "z"}, {"next", "1"}}, {1, 3}},
        {"\xEF\xBB\xBFLocation,Frequency\n", ',', {{"Location", "Frequency"}}, {1}},
        {"ab\"c,d", ',', {{"ab\"c", "d"}}, {1}},
        {"1\t\"a\tb\"\t\n\n2\tx", '\t', {{"1", "a\tb", ""}, {""}, {"2", "x"}}, {1, 2, 3}},
        {"", ',', {}, {}},
    };
    for (const auto& c : cases) {
        const DelimitedText t = ParseDelimited(c.text, c.delimiter);
        ASSERT_EQ(t.records.size(), c.records.size()) << c.text;
        for (size_t i = 0; i < t.records.size(); ++i) {
            EXPECT_EQ(t.records[i].fields, c.records[i]) << c.text;
            EXPECT_EQ(t.records[i].line, c.lines[i]) << c.text;
        }
        // A quote inside an unquoted field, as in ab"c, stays a literal character, so no case
        // leaves a quote open.
        EXPECT_EQ(t.unclosedQuoteLine, 0) << c.text;
    }
}

TEST(DelimitedText, AnUnclosedQuoteIsReportedWithItsLine) {
    const DelimitedText t = ParseDelimited("a,b\n1,2\n3,\"open\n4,5\n", ',');
    EXPECT_EQ(t.unclosedQuoteLine, 3);
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[2].fields[1], "open\n4,5\n");
}

TEST(DelimitedText, WrittenRecordsReadBackTheSame) {
    const Fields fields{"plain", "with,comma", "with \"quotes\"", "two\nlines", " edge ", "", "tab\there"};
    for (char d : {',', '\t'}) {
        const std::string text = JoinRecord(fields, d) + JoinRecord({"x"}, d);
        const DelimitedText back = ParseDelimited(text, d);
        ASSERT_EQ(back.records.size(), 2u);
        EXPECT_EQ(back.records[0].fields, fields);
        EXPECT_EQ(back.records[1].line, 3);
    }
    // Records end in CRLF, and a tab is quoted only when it is the delimiter.
    EXPECT_EQ(JoinRecord({"a", "b"}, ','), "a,b\r\n");
    EXPECT_EQ(QuoteField("a\tb", ','), "a\tb");
    EXPECT_EQ(QuoteField("a\tb", '\t'), "\"a\tb\"");
}

} // namespace
