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

TEST(NormaliseFrequency, GivesTheShortestText) {
    EXPECT_EQ(NormaliseFrequency("136.0134"), "136.0125");
    EXPECT_EQ(NormaliseFrequency("400"), "400");
    EXPECT_EQ(NormaliseFrequency("100"), "136");
}

TEST(FormatFrequencyCell, FiveDecimalsAndEmptyStaysEmpty) {
    EXPECT_EQ(FormatFrequencyCell(""), "");
    EXPECT_EQ(FormatFrequencyCell("136"), "136.00000");
    EXPECT_EQ(FormatFrequencyCell("145.999996"), "146.00000");
}

TEST(KeyFilters, FrequencyEditorTakesDigitsPointAndBackspace) {
    for (char32_t c : {U'0', U'9', U'.', char32_t(8)}) EXPECT_TRUE(AcceptFrequencyKey(c));
    for (char32_t c : {U'a', U',', U'-', U' ', U'无'}) EXPECT_FALSE(AcceptFrequencyKey(c));
}

TEST(KeyFilters, ToneEditorRaisesDinAndDropsOtherLetters) {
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
