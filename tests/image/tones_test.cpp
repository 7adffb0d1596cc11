/*
 * Tests the tone tables and codecs. It covers the 251-entry tone list, and the conversion of tone
 * text to a 16-bit record code for each side and back. It also covers the flags byte that records
 * each side's tone type, which DCS codes a side can store, and the power and signalling-number
 * cells.
 */
#include "image/tones.h"

#include <cstdio>

#include <gtest/gtest.h>

using namespace zr;
using K = FreqKind;

// Index 0 is no tone and 1 to 42 are the CTCSS tones. 43 to 146 are the DCS codes with N, and 147
// to 250 the same codes with I.
TEST(Tones, ListHas251EntriesInOrder) {
    const auto& zh = ToneList(Language::Chinese);
    ASSERT_EQ(zh.size(), 251u);
    EXPECT_EQ(zh[0], "无");
    EXPECT_EQ(zh[1], "67.0");
    EXPECT_EQ(zh[42], "254.1");
    EXPECT_EQ(zh[43], "D023N");
    EXPECT_EQ(zh[146], "D754N");
    EXPECT_EQ(zh[147], "D023I");
    EXPECT_EQ(zh[250], "D754I");
    EXPECT_EQ(ToneList(Language::English)[0], "None");
}

TEST(Tones, CtcssCodesFollowTheirFormula) {
    for (const auto& t : kCtcssTones) {
        // A receive code is 496800 divided by the tone, rounded, and a transmit code is 165600
        // divided by it. 67.0 gives 7415 (0x1CF7) and 2472 (0x09A8).
        const double f = std::stod(t.text);
        EXPECT_EQ(t.receiveCode, unsigned(496800 / f + 0.5)) << t.text;
        EXPECT_EQ(t.transmitCode, unsigned(165600 / f + 0.5)) << t.text;
    }
}

TEST(Tones, TextToCodeAndBack) {
    // A DCS code is its octal number, so D023 is 19 (0x0013) on either side. Texts with a digit 8
    // or 9, too many digits, or a tone not in the list give code 0.
    struct Case { const char* text; K kind; uint16_t code; } cases[] = {
        {"67.0", K::Receive, 0x1CF7}, {"67.0", K::Transmit, 0x09A8}, {"254.1", K::Transmit, 0x028C},
        {"D023N", K::Receive, 0x0013}, {"D023I", K::Transmit, 0x0013}, {"D754N", K::Receive, 0x01EC},
        {"无", K::Receive, 0x0000}, {"None", K::Receive, 0x0000}, {"", K::Receive, 0x0000},
        {"D089N", K::Receive, 0x0000}, {"D7777777N", K::Receive, 0x0000}, {"67.5", K::Receive, 0x0000},
    };
    for (const auto& c : cases) EXPECT_EQ(ToneTextToCode(c.text, c.kind), c.code) << c.text;

    // Back from a code, DCS shows bare octal digits, at least two of them. 0x1CF7 is a receive
    // code only, so on the transmit side it reads as no tone.
    struct Back { uint16_t code; K kind; const char* text; } back[] = {
        {0x1CF7, K::Receive, "67.0"}, {0x09A8, K::Transmit, "67.0"}, {0x0013, K::Receive, "023"},
        {0x0000, K::Receive, "00"}, {0x1CF7, K::Transmit, "无"}, {0x01EC, K::Transmit, "754"},
        {0x0001, K::Receive, "01"},
    };
    for (const auto& c : back) EXPECT_EQ(ToneCodeToText(c.code, c.kind), c.text) << c.code;
}

// A DCS code goes onto a side only where the record gives it back as itself: never as a CTCSS tone whose
// code on that side has the same value, never past four octal digits.
TEST(Tones, DcsCodesTheRecordCannotCarryAreRefusedWithTheToneTheyWouldBecome) {
    // 04650 octal is 2472, 67.0's transmit code, so only that side refuses it. 07707 is 4039,
    // 123.0's receive code. 01214 is 652 and 03643 is 1955, each the code of 254.1 on its side.
    struct Case { unsigned value; K side; const char* refusal; } cases[] = {
        {04650, K::Transmit, "on the transmit side its code is that of the CTCSS tone 67.0, and it reads back as 67.0"},
        {04650, K::Receive, nullptr},
        {07707, K::Receive, "on the receive side its code is that of the CTCSS tone 123.0, and it reads back as 123.0"},
        {07707, K::Transmit, nullptr},
        {01214, K::Transmit, "CTCSS tone 254.1"},      // 0x028C, the lowest transmit code
        {03643, K::Receive, "CTCSS tone 254.1"},       // 0x07A3, the lowest receive code below 0x1000
        {023, K::Receive, nullptr}, {0754, K::Transmit, nullptr}, {0, K::Receive, nullptr}, {07777, K::Transmit, nullptr},
        {010000, K::Receive, "go up to 7777"},
    };
    for (const auto& c : cases) {
        const Result<void> r = DcsCodeStorable(c.value, c.side, Language::English);
        EXPECT_EQ(bool(r), c.refusal == nullptr) << std::oct << c.value;
        if (c.refusal) {
            EXPECT_NE(r.error().find(c.refusal), std::string::npos) << r.error();
        }
    }
    // The Chinese refusal carries the same facts: the side, the tone the code shares, and what it
    // reads back as.
    EXPECT_EQ(DcsCodeStorable(04650, K::Transmit, Language::Chinese).error(),
              "无法存储：在发射侧其代码与模拟亚音 67.0 相同，读回即为 67.0");
}

// Every code of four octal digits, both sides, both polarities: accepted exactly when it reads back as itself.
TEST(Tones, EveryStorableDcsCodeReadsBackAsItselfAndOnly66DoNot) {
    int refused = 0;
    for (K side : {K::Receive, K::Transmit})
        for (unsigned value = 0; value <= 07777; ++value) {
            // As the decoder writes a code: one "0" in front of fewer than three digits ("00", "07", "023").
            char octal[8];
            std::snprintf(octal, sizeof octal, value < 8 ? "0%o" : "%03o", value);
            for (char polarity : {'N', 'I'}) {
                const std::string text = std::string("D") + octal + polarity;
                const uint16_t code = ToneTextToCode(text, side);
                // The flags describe only the side under test, with the other side left empty.
                const uint8_t flags = side == K::Receive ? ToneTypesToFlags(text, "") : ToneTypesToFlags("", text);
                const bool readsBack = DecodeTone(code, flags, side, Language::English) == text;
                EXPECT_EQ(bool(DcsCodeStorable(value, side, Language::English)), readsBack) << text;
                // Counting only N gives each value on each side once, since the code is the same
                // for both polarities.
                refused += polarity == 'N' && !readsBack;
            }
        }
    // 66 values across both sides fail to read back, and these are exactly the ones
    // DcsCodeStorable refuses.
    EXPECT_EQ(refused, 66);
}

TEST(Tones, FlagsBothWays) {
    // 0x40 is the flags byte when neither side has a tone. Other bits record each side's kind and
    // polarity.
    EXPECT_EQ(ToneTypesToFlags("无", "无"), 0x40);
    EXPECT_EQ(ToneTypesToFlags("None", ""), 0x40);
    EXPECT_EQ(ToneTypesToFlags("67.0", "D023I"), 0x56);
    EXPECT_EQ(ToneTypesToFlags("D023I", "67.0"), 0x69);
    EXPECT_EQ(ToneTypesToFlags("D23I", "D01I"), 0x7A);
    EXPECT_EQ(ToneTypesToFlags("D023N", "D01N"), 0x4A);
    EXPECT_EQ(ToneFlagsToTypes(0x40), "00");
    EXPECT_EQ(ToneFlagsToTypes(0x56), "1I");
    EXPECT_EQ(ToneFlagsToTypes(0x6A), "IN");
    struct Case { uint8_t flags; uint16_t rxCode, txCode; const char* rx; const char* tx; } cases[] = {
        {0x40, 0x0000, 0x0000, "无", "无"}, {0x44, 0x1CF7, 0x0000, "67.0", "无"},
        {0x4A, 0x0013, 0x0013, "D023N", "D023N"}, {0x6A, 0x0013, 0x0013, "D023I", "D023N"},
        {0x56, 0x1CF7, 0x0013, "67.0", "D023I"},
    };
    for (const auto& c : cases) {
        // DecodeTone takes the tone kind from the flags, then reads the code as that kind. 0x6A
        // marks the receive side inverted, which turns the same 0x0013 into D023I.
        EXPECT_EQ(DecodeTone(c.rxCode, c.flags, K::Receive, Language::Chinese), c.rx);
        EXPECT_EQ(DecodeTone(c.txCode, c.flags, K::Transmit, Language::Chinese), c.tx);
    }
}

TEST(ChannelValues, PowerAndSignalling) {
    // DecodePower reads the top two bits of the nibble: 0xC is high, 0x8 middle and 0x4 low. 0x3
    // has neither bit, so the cell is empty.
    EXPECT_EQ(DecodePower(0xC, Language::Chinese), "高功率");
    EXPECT_EQ(DecodePower(0x8, Language::English), "Middle");
    EXPECT_EQ(DecodePower(0x4, Language::English), "Low");
    EXPECT_EQ(DecodePower(0x3, Language::English), "");
    // EncodePower rewrites those two bits and keeps the low two, so 0x5 with Middle becomes 0x9.
    // Text it does not know is taken as high, turning 0x1 into 0xD.
    EXPECT_EQ(EncodePower(0xC, "低功率"), 0x4);
    EXPECT_EQ(EncodePower(0x5, "Middle"), 0x9);
    EXPECT_EQ(EncodePower(0x1, "whatever"), 0xD);
    // Signalling numbers show as two digits, with 0 shown as the no-signalling label. 300 is
    // refused.
    EXPECT_EQ(DecodeSignallingNumber(0, Language::Chinese), "无");
    EXPECT_EQ(DecodeSignallingNumber(1, Language::Chinese), "01");
    EXPECT_EQ(DecodeSignallingNumber(10, Language::English), "10");
    EXPECT_EQ(*EncodeSignallingNumber("无"), 0);
    EXPECT_EQ(*EncodeSignallingNumber("01"), 1);
    EXPECT_EQ(*EncodeSignallingNumber("10"), 10);
    EXPECT_FALSE(EncodeSignallingNumber("300"));
}
