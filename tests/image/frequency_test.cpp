/*
 * Tests conversion between MHz text and the three-byte frequency field, which is encoded
 * differently for receive and transmit. It covers decoding and encoding known fields, round trips
 * over a sweep from 136 to 550 MHz, snapping off-raster input to a raster the field holds, and
 * refusing text that is malformed or out of range.
 */
#include "image/frequency.h"

#include <gtest/gtest.h>

#include "image_text.h"

using namespace zr;
using K = FreqKind;
using zr::test::BytesOf;
using zr::test::Hex;

TEST(Frequency, DecodesWorkedFields) {
    struct Case { const char* field; K kind; const char* text; } cases[] = {
        {"800133", K::Receive, "400.00000"}, {"814191", K::Transmit, "400.00000"},
        {"8200B3", K::Receive, "410.00000"}, {"80A0F1", K::Transmit, "410.00000"},
        {"80C1FD", K::Receive, "136.00000"},
    };
    // A two-byte field decodes to empty text, not a number.
    for (const auto& c : cases) EXPECT_EQ(DecodeFrequency(BytesOf(c.field), c.kind), c.text) << c.field;
    EXPECT_EQ(DecodeFrequency(BytesOf("8001"), K::Receive), ""); // a field cut short
}

TEST(Frequency, EncodesWorkedExamplesAndSteps) {
    struct Case { const char* text; K kind; const char* field; } cases[] = {
        {"400.00000", K::Receive, "800133"}, {"400.00000", K::Transmit, "814191"},
        {"136.00000", K::Receive, "80C1FD"}, {"410", K::Receive, "8200B3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(*EncodeFrequency(c.text, c.kind)), c.field) << c.text;
    // The high nibble of the first byte marks the step. A 5 kHz-only value gives 0x9, one on both
    // rasters gives 0x8, and 3.75 kHz gives 0xA.
    EXPECT_EQ(EncodeFrequency("145.00500", K::Receive)->at(0) >> 4, 0x9);
    EXPECT_EQ(EncodeFrequency("145.02500", K::Receive)->at(0) >> 4, 0x8);
    EXPECT_EQ(EncodeFrequency("145.00375", K::Receive)->at(0) >> 4, 0xA);
}

TEST(Frequency, EveryRasterPointRoundTripsBothWays) {
    for (K kind : {K::Receive, K::Transmit})
        for (int64_t hz = 136'000'000; hz <= 550'000'000; hz += 6250 * 97 + 5000) {
            // hz moves by 611,250 Hz at a time, so it meets many remainders. Each point is rounded
            // down to both the 5 kHz and the 6.25 kHz raster, and both must survive an encode and
            // decode unchanged.
            for (int64_t f : {hz - hz % 5000, hz - hz % 6250}) {
                const auto field = EncodeFrequencyHz(f, kind);
                ASSERT_TRUE(field) << f;
                EXPECT_EQ(DecodeFrequencyHz(*field, kind), f) << Hex(*field);
            }
        }
}

TEST(Frequency, OffRasterIsSnappedNeverGarbage) {
    struct Case { const char* text; const char* expect; } cases[] = {
        {"136.0134", "136.01250"},  // third decimal 3: 6.25 kHz raster
        {"438.0188", "438.01875"},
        {"435.0031", "435.00000"},  // third decimal 0: 5 kHz raster
        {"146.5212", "146.51875"},  // third decimal 1: 6.25 kHz
        {"146.5201", "146.52000"},
        {"146.0075", "146.00625"},
        {"146.5225", "146.52250"},  // a 3.75 kHz step the field holds exactly: kept
    };
    for (const auto& c : cases) {
        const auto field = EncodeFrequency(c.text, K::Receive);
        ASSERT_TRUE(field) << c.text;
        EXPECT_EQ(DecodeFrequency(*field, K::Receive), c.expect) << c.text;
    }
}

TEST(Frequency, FieldsOfEveryStepSurviveTheFiveDecimalText) {
    // Fields of each step kind are decoded to five-decimal text and encoded again. The same Hz
    // must come back, so rounding to five decimals loses no raster point.
    for (const char* field : {"B2345D", "A0C1FD", "9200B3", "BF00E1"}) {
        const std::string text = DecodeFrequency(BytesOf(field), K::Receive);
        const auto back = EncodeFrequency(text, K::Receive);
        ASSERT_TRUE(back) << field;
        EXPECT_EQ(DecodeFrequencyHz(*back, K::Receive), DecodeFrequencyHz(BytesOf(field), K::Receive)) << field << " " << text;
    }
}

TEST(Frequency, RefusesWhatTheFieldCannotHold) {
    // Refused are empty, non-numeric, two-dot, negative, below 85 MHz and too-high values;
    // 85.00000 itself is accepted.
    for (const char* text : {"", "abc", "12.5.5", "10.00000", "84.99", "999.00000", "-400"})
        EXPECT_FALSE(EncodeFrequency(text, K::Receive)) << text;
    EXPECT_TRUE(EncodeFrequency("85.00000", K::Receive));
    EXPECT_EQ(*ParseMHz("410.0125"), 410'012'500);
    // ParseMHz rounds to the nearest Hz, so a half Hz goes up. FormatMHz rounds 145,003,125 Hz to
    // five decimals.
    EXPECT_EQ(*ParseMHz("410.0000005"), 410'000'001);
    EXPECT_EQ(FormatMHz(145'003'125), "145.00313");
}
