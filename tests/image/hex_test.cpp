/*
 * Checks the hex-text helpers the image code builds on. These are the checksum byte that makes a
 * run of bytes sum to zero, the 1024-digit image text and its line breaks, conversions between hex
 * digits, bits and bytes, and byte access by index into digit text.
 */
#include "image/hex.h"

#include <gtest/gtest.h>

using namespace zr;

TEST(RepairCount, KnownTexts) {
    // RepairCount returns the two digits that bring the byte sum to zero modulo 256. FA plus 06 is
    // 0x100, and 00 21 00 00 00 sums to 0x21, whose complement is DF. An empty text or a zero sum
    // gives 00.
    struct Case { const char* text; const char* sum; } cases[] = {
        {"0021000000", "DF"}, {"FA", "06"}, {"", "00"}, {"00", "00"}, {"FF01", "00"}, {"01", "FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(RepairCount(c.text), c.sum) << c.text;
}

TEST(RepairCount, SealedTextSumsToZero) {
    std::string text = "0102030400";
    const std::string sum = RepairCount(text);
    // Byte 4 was 00, so putting the sum there leaves the total 0x0A plus F6, which wraps to zero.
    text.replace(8, 2, sum);
    EXPECT_EQ(RepairCount(text), "00");
}

TEST(ImageText, ValidityIgnoresLineBreaksOnly) {
    // A valid image is exactly 1024 hex digits once CR and LF are removed. One digit short or two
    // over fails, and so does any other character.
    const std::string good(1024, 'A');
    EXPECT_TRUE(IsValidImage(good));
    EXPECT_TRUE(IsValidImage(good.substr(0, 250) + "\r\n" + good.substr(250) + "\r\n"));
    EXPECT_FALSE(IsValidImage(good.substr(1)));
    EXPECT_FALSE(IsValidImage(good + "00"));
    EXPECT_FALSE(IsValidImage(good.substr(0, 1023) + "G"));
    EXPECT_FALSE(IsValidImage(good.substr(0, 1023) + " "));
    EXPECT_FALSE(IsValidImage(""));
    EXPECT_EQ(*NormalizeImage(std::string(1024, 'b')), std::string(1024, 'B'));
    EXPECT_FALSE(IsValidImage(std::string(1023, 'A') + '\xFF')); // a byte with the high bit set
}

TEST(ImageText, LineBreaksAreDroppedWhereverTheyStand) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"", ""}, {"AB", "AB"}, {"\r\n", ""}, {"\nA\rB\r\n", "AB"}, {"A\r\rB\n\nC", "ABC"}, {"\n\r\n\rAB", "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripLineBreaks(c.in), c.out) << c.in;
    EXPECT_EQ(StripLineBreaks(std::string_view()), ""); // no text at all, not even a pointer
}

TEST(DigitTexts, BitsRoundTripAndReversal) {
    EXPECT_EQ(*HexToBits("A5"), "10100101");
    EXPECT_FALSE(HexToBits("G0").has_value());
    EXPECT_EQ(*BitsToHex("1010 0101"), "A5");
    EXPECT_FALSE(BitsToHex("102").has_value());
    // Reverse7Bits mirrors the low seven bits and is its own inverse: 30 is 0011110, which read
    // backwards is 0111100, or 0x3C.
    struct Case { uint8_t value, stored; } cases[] = {{30, 0x3C}, {50, 0x26}, {80, 0x05}, {5, 0x50}, {100, 0x13}};
    for (const auto& c : cases) {
        EXPECT_EQ(Reverse7Bits(c.value), c.stored) << int(c.value);
        EXPECT_EQ(Reverse7Bits(c.stored), c.value) << int(c.value);
    }
    EXPECT_EQ(Reverse7Bits(uint8_t{0xBC}), 30) << "stored bit 7 is ignored";
    EXPECT_EQ(Reverse7Bits(std::string_view("3C")), "1E");
}

TEST(DigitTexts, BytesBothWays) {
    EXPECT_EQ(BytesToHex({0x0A, 0xFF, 0x00}), "0AFF00");
    EXPECT_EQ(*HexToBytes("0aFF"), (std::vector<uint8_t>{0x0A, 0xFF}));
    EXPECT_FALSE(HexToBytes("0").has_value());
    EXPECT_FALSE(HexToBytes("0X").has_value());
    std::string t = "0000";
    SetByte(t, 1, 0xAB);
    SetByte(t, 5, 0x11); // out of range: skipped
    EXPECT_EQ(t, "00AB");
    EXPECT_EQ(*ByteAt(t, 1), 0xAB);
    EXPECT_FALSE(ByteAt(t, 2).has_value());
}
