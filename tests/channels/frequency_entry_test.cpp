/*
 * Checks how typed frequency and tone text turns into grid text. NormaliseFrequency never refuses
 * anything: it replaces an out-of-band value with an in-band one and snaps it to a channel raster.
 * FormatFrequencyCell then pads the result to five decimals, and the first table runs both steps
 * in turn to get the committed cell. EnterFrequency is the stricter editor path. It returns the
 * cell, plus a note when the value moved, or an error when the text is out of band or not a
 * number. The key filters and CanonicalToneText cover single keystrokes and tone text.
 */
#include "channels/frequency_entry.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

struct NormaliseCase {
    const char* typed;
    const char* cell; // after the commit's five-decimal form
};

class NormaliseFrequencyTest : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseFrequencyTest, BandAndRaster) {
    const auto& c = GetParam();
    // Each row goes through both steps, as a commit does. The typed text is streamed on failure so
    // the failing row can be found.
    EXPECT_EQ(FormatFrequencyCell(NormaliseFrequency(c.typed)), c.cell) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NormaliseFrequencyTest,
    ::testing::Values(
        // band limits: the upper tests are 180 and 550, not 174 and 470
        NormaliseCase{"100", "136.00000"}, NormaliseCase{"250", "174.00000"}, NormaliseCase{"178", "178.00000"},
        NormaliseCase{"180.4", "180.40000"}, NormaliseCase{"180.6", "174.00000"},
        NormaliseCase{"320", "400.00000"}, NormaliseCase{"520", "520.00000"}, NormaliseCase{"600", "470.00000"},
        NormaliseCase{"299.5", "400.00000"}, // rounds to 300 (half to even), upper band, below 330
        NormaliseCase{"135.6", "135.60000"}, // counts as 136 for the band test
        NormaliseCase{"135.5", "135.50000"}, NormaliseCase{"134.5", "136.00000"}, // halves to even
        NormaliseCase{"", "136.00000"}, NormaliseCase{".", "136.00000"},
        NormaliseCase{"99999999999999999999", "470.00000"},
        // raster by the third decimal
        NormaliseCase{"136.0134", "136.01250"}, NormaliseCase{"438.0188", "438.01875"},
        NormaliseCase{"435.0031", "435.00000"}, NormaliseCase{"146.52", "146.52000"},
        NormaliseCase{"136.0125", "136.01250"}, NormaliseCase{"145.0051", "145.00500"},
        NormaliseCase{"145.0074", "145.00625"}, NormaliseCase{"145.0522", "145.05000"},
        NormaliseCase{"145.0528", "145.05000"},
        // exactly half-way: the even multiple; anything beyond the half goes up (a 5 kHz half-way
        // point has the third decimal 2 or 7, so only a leading space puts one on the 5 kHz raster)
        NormaliseCase{" 145.0025", "145.00000"}, NormaliseCase{" 145.0075", "145.01000"},
        NormaliseCase{" 145.00250000000001", "145.00500"},
        NormaliseCase{"400.003125", "400.00000"}, NormaliseCase{"400.009375", "400.01250"}));

// What a typed frequency becomes in the grid, or why it is refused: never silently another value.
struct EnterCase {
    const char* typed;
    const char* cell; // nullptr: refused
    const char* says; // the note, or the start of the refusal
};

class EnterFrequencyTest : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterFrequencyTest, TakenMovedOrRefused) {
    const auto& c = GetParam();
    // A refused row checks only the start of the error, so long refusals can be cut short in the
    // table. An accepted row must match both cell and note exactly, and an empty note means the
    // value was taken as typed.
    const Result<TypedFrequency> r = EnterFrequency(c.typed, Language::English);
    if (!c.cell) {
        ASSERT_FALSE(r.ok()) << c.typed << " -> " << r->cell;
        // rfind from position 0 can only match at the very start, so a result of 0 is a
        // starts-with test.
        EXPECT_EQ(r.error().rfind(c.says, 0), 0u) << r.error();
        return;
    }
    ASSERT_TRUE(r.ok()) << c.typed << ": " << r.error();
    EXPECT_EQ(r->cell, c.cell);
    EXPECT_EQ(r->note, c.says);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnterFrequencyTest,
    ::testing::Values(
        EnterCase{"145", "145.00000", ""}, EnterCase{"146.52", "146.52000", ""}, EnterCase{"136.0125", "136.01250", ""},
        EnterCase{"135.6", "135.60000", ""}, EnterCase{"178", "178.00000", ""}, EnterCase{"520", "520.00000", ""},
        EnterCase{" 438.025 ", "438.02500", ""},
        EnterCase{"136.0134", "136.01250", "136.0134 MHz is not on the channel raster: it became 136.01250."},
        EnterCase{"435.0031", "435.00000", "435.0031 MHz is not on the channel raster: it became 435.00000."},
        EnterCase{"145.000001", "145.00000", "145.000001 MHz is not on the channel raster: it became 145.00000."},
        // beyond the bands: refused, never the band edge in its place
        EnterCase{"999", nullptr, "999 MHz is outside the radio's bands (136-180 MHz and 330-550 MHz)"},
        EnterCase{"100", nullptr, "100 MHz is outside"}, EnterCase{"250", nullptr, "250 MHz is outside"},
        EnterCase{"320", nullptr, "320 MHz is outside"}, EnterCase{"600", nullptr, "600 MHz is outside"},
        EnterCase{"180.6", nullptr, "180.6 MHz is outside"}, EnterCase{"99999999999999999999", nullptr, "9"},
        // characters a frequency does not have
        EnterCase{"4x0.5", nullptr, "\"4x0.5\" is not a frequency"}, EnterCase{"1.2.3", nullptr, "\"1.2.3\" is not"},
        EnterCase{".", nullptr, "\".\" is not"}, EnterCase{"145,025", nullptr, "\"145,025\" is not"},
        EnterCase{"-145", nullptr, "\"-145\" is not"}));

TEST(EnterFrequency, SpeaksTheInterfaceLanguage) {
    EXPECT_EQ(EnterFrequency("999", Language::Chinese).error(), "999 MHz 超出对讲机的频段（136-180 MHz、330-550 MHz），该格未改。");
    EXPECT_EQ(EnterFrequency("4x0.5", Language::Chinese).error(),
              "“4x0.5”不是频率：请只输入数字和一个小数点（例如 145.025）。该格未改。");
    EXPECT_EQ(EnterFrequency("136.0134", Language::Chinese)->note, "136.0134 MHz 不在信道步进上，已改为 136.01250。");
    EXPECT_EQ(KeyRefusedText(U'x', false, Language::English), "A frequency takes only digits and a point: \"x\" was not typed.");
    EXPECT_EQ(KeyRefusedText(U'无', true, Language::Chinese), "亚音只能输入数字、小数点和 D、I、N：“无”未输入。");
}

TEST(NormaliseFrequency, GivesTheShortestText) {
    // Unlike FormatFrequencyCell, this drops trailing zeros, so 400 stays "400" and an out-of-band
    // 100 becomes "136".
    EXPECT_EQ(NormaliseFrequency("136.0134"), "136.0125");
    EXPECT_EQ(NormaliseFrequency("400"), "400");
    EXPECT_EQ(NormaliseFrequency("100"), "136");
}

TEST(FormatFrequencyCell, FiveDecimalsAndEmptyStaysEmpty) {
    EXPECT_EQ(FormatFrequencyCell(""), "");
    EXPECT_EQ(FormatFrequencyCell("136"), "136.00000");
    // Rounding to five decimals can carry into the integer part: 145.999996 becomes 146.00000.
    EXPECT_EQ(FormatFrequencyCell("145.999996"), "146.00000");
}

TEST(KeyFilters, FrequencyEditorTakesDigitsPointAndBackspace) {
    // char32_t(8) is backspace, which must pass so a digit can be deleted.
    for (char32_t c : {U'0', U'9', U'.', char32_t(8)}) EXPECT_TRUE(AcceptFrequencyKey(c));
    for (char32_t c : {U'a', U',', U'-', U' ', U'无'}) EXPECT_FALSE(AcceptFrequencyKey(c));
}

TEST(KeyFilters, ToneEditorRaisesDinAndDropsOtherLetters) {
    // A refused key gives an empty optional. Lower-case d, i and n are raised, while digits,
    // point, backspace and space pass unchanged.
    EXPECT_EQ(FilterToneKey(U'd'), U'D');
    EXPECT_EQ(FilterToneKey(U'i'), U'I');
    EXPECT_EQ(FilterToneKey(U'n'), U'N');
    EXPECT_EQ(FilterToneKey(U'N'), U'N');
    EXPECT_EQ(FilterToneKey(U'7'), U'7');
    EXPECT_EQ(FilterToneKey(U'.'), U'.');
    EXPECT_EQ(FilterToneKey(8), char32_t(8));
    EXPECT_EQ(FilterToneKey(U' '), U' ');
    for (char32_t c : {U'X', U'x', U'a', U'E', U':', U'无'}) EXPECT_FALSE(FilterToneKey(c).has_value());
}

TEST(CanonicalToneText, ListEntriesPrefixesAndOtherLanguagesNone) {
    // DCS codes are raised to capitals and a bare CTCSS number gains one decimal. The no-tone word
    // is returned in the requested language, whichever language it was typed in. A code not in the
    // list, a second decimal or an empty text is refused.
    EXPECT_EQ(*CanonicalToneText("d023n", Language::Chinese), "D023N");
    EXPECT_EQ(*CanonicalToneText("67", Language::Chinese), "67.0");
    EXPECT_EQ(*CanonicalToneText("D754I", Language::English), "D754I");
    EXPECT_EQ(*CanonicalToneText("None", Language::Chinese), "无");
    EXPECT_EQ(*CanonicalToneText("无", Language::English), "None");
    EXPECT_FALSE(CanonicalToneText("D999N", Language::Chinese).ok());
    EXPECT_FALSE(CanonicalToneText("67.00", Language::Chinese).ok());
    EXPECT_FALSE(CanonicalToneText("", Language::Chinese).ok());
}

} // namespace
} // namespace zr
