#include "image/quoted_input.h"

#include <string>

#include <gtest/gtest.h>

using namespace zr;

// Outside text in a message: quoted, nothing in it acts on a terminal or hides, and a long one is cut.
TEST(QuotedInput, EchoesOutsideTextPrintablyAndCutsIt) {
    using namespace std::string_literals;
    struct Case { std::string in; const char* shown; } cases[] = {
        {"146.52", R"("146.52")"},
        {"", R"("")"},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"1\0x"s, R"("1\0x")"},
        {"\x1B[31mred\x1B]0;title\x07", R"("\e[31mred\e]0;title\x07")"},
        {"a\r\nb\tc\x7F", R"("a\r\nb\tc\x7F")"},
        {"无 67.0", R"("无 67.0")"},
        {"\xFF\xC3(\xE4\xB8", R"("\xFF\xC3(\xE4\xB8")"},            // not UTF-8: byte by byte
        {"\xC2\x9B" "2J", R"("\u009B2J")"},                        // C1 control sequence introducer
        {"abc\xE2\x80\xAE" "fdp.exe", R"("abc\u202Efdp.exe")"},    // right-to-left override
        {std::string(40, 'x'), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…\""},
        {std::string(1 << 20, '"'), nullptr},
        {std::string(31, 'x') + "无无", "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx无…\""}, // a character is never split
        {std::string(32, 'x'), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\""},
    };
    for (const auto& c : cases) {
        const std::string out = QuotedInput(c.in);
        if (c.shown) EXPECT_EQ(out, c.shown);
        EXPECT_LT(out.size(), 200u);
        for (unsigned char b : out) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << out;
    }
}
