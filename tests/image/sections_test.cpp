#include "image/default_image.h"
#include "image/hex.h"
#include "image/image.h"
#include "image/sections.h"
#include "image_text.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace zr;
using zr::test::Hex;
using zr::test::Img;

namespace {
// An image with n channels and m signalling entries, filler bytes elsewhere, unsealed.
std::string ImageWith(int channels, int signalling, uint8_t after = 0x77) {
    std::string t(2 * kChannelSectionStart, '1');
    t += "2A" + ByteHex(uint8_t(channels)) + "00";
    for (int i = 0; i < channels; ++i) t += std::string(36, '2');
    t += "5A" + ByteHex(uint8_t(signalling)) + "00";
    for (int i = 0; i < std::min(signalling, 3); ++i) t += std::string(46, '3');
    while (t.size() < 1024) t += ByteHex(after);
    return t.substr(0, 1024);
}
} // namespace

// The image as bytes: read from any memory text the window or a file holds, written back as the canonical
// digits; the checks computed over the bytes say what they said over the digits.
TEST(Image, FromTextAndBackAndTheChecksOverItsBytes) {
    const std::string digits = DefaultImage().hex();
    std::string lower = digits.substr(0, 250) + "\r\n" + digits.substr(250);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto image = Image::FromText(lower);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->hex(), digits);
    EXPECT_EQ((*image)[0], 0x5A);
    for (const std::string& notAnImage : {std::string(), digits.substr(1), digits + "00", "G" + digits.substr(1)})
        EXPECT_FALSE(Image::FromText(notAnImage)) << notAnImage.size();
    EXPECT_EQ(ChecksumOf(image->span(0, kIdentityBytes)), 0);
    EXPECT_EQ(ChecksumOf(image->bytes), 0);
    EXPECT_EQ(image->span(500, 40).size(), 12u); // cut at the end of the image
    EXPECT_TRUE(CheckImage(*image).allHold());
    // Not an image at all: nothing holds, and every check is named.
    EXPECT_FALSE(CheckImage("12").allHold());
    EXPECT_EQ(CheckImage("12").channelsHeld, -1);
}

TEST(DefaultImage, IsSealedAndPointsAtItsSignalling) {
    const Image& img = DefaultImage();
    const ChecksumReport r = CheckImage(img);
    EXPECT_TRUE(r.identity && r.alignment && r.options && r.channel && r.signalling && r.image);
    EXPECT_TRUE(r.signallingAddress);
    EXPECT_EQ(((img[88] & 0x0F) << 8) | img[89], 0x7A0);
    const Sections s = ReadDistinguish(img);
    EXPECT_EQ(s.channelCount, 16);
    EXPECT_EQ(s.signallingCount, 1);
    EXPECT_EQ(Hex(s.signalling).substr(0, 6), "5A01BC");
    EXPECT_EQ(s.tail.size(), 512u - 442);
    EXPECT_EQ(img[127], 0x58);
    EXPECT_EQ(img[96], 0x2C);
}

TEST(Sections, SplitIgnoresLineBreaks) {
    const std::string img = DefaultImage().hex();
    const Sections a = ReadDistinguish(Img(img));
    const Sections b = ReadDistinguish(Img(FormatImageLines(img, a.channelCount)));
    EXPECT_NE(FormatImageLines(img, 16).find("\r\n"), std::string::npos);
    EXPECT_EQ(a.channel, b.channel);
    EXPECT_EQ(a.signalling, b.signalling);
    EXPECT_EQ(a.tail, b.tail);
    EXPECT_EQ(StripLineBreaks(FormatImageLines(img, 16)), img);
}

TEST(Sections, SignallingCountHeldToThree) {
    Sections s = ReadDistinguish(Img(ImageWith(2, 5)));
    EXPECT_EQ(s.signallingCount, 3);
    EXPECT_EQ(s.signalling.size(), 3u + 3 * 23);
    // Sealed, the head counts the three entries it holds: the image passes every check.
    const Image img = AssembleImage(s);
    EXPECT_EQ(ReadDistinguish(img).signalling[1], 3);
    EXPECT_TRUE(CheckImage(img).allHold()) << FailingChecks(img);
}

TEST(Sections, AssemblyFillsAndKeepsChecksumAtByte489) {
    for (int channels : {1, 7, 16}) {
        Sections s = ReadDistinguish(Img(ImageWith(channels, 3)));
        const Image img = AssembleImage(s);
        const int end = 125 + 3 + 18 * channels + 3 + 69; // first byte after the signalling section
        if (channels == 16) EXPECT_EQ(end, 488);
        for (int k = end; k < 512; ++k)
            if (k != 489) EXPECT_EQ(img[k], 0xFF) << "byte " << k << " with " << channels;
        EXPECT_TRUE(CheckImage(img).allHold()) << channels;
        // What the radio held after its sections is not carried over.
        EXPECT_EQ(Hex(ReadDistinguish(img).tail).find("77"), std::string::npos);
    }
}

TEST(Sections, SealingIsIdempotent) {
    Sections s = ReadDistinguish(DefaultImage());
    const Sections before = s;
    SealSections(s);
    EXPECT_EQ(s.identity, before.identity);
    EXPECT_EQ(s.options, before.options);
    EXPECT_EQ(s.channel, before.channel);
    EXPECT_EQ(AssembleImage(s), DefaultImage());
}

TEST(Sections, ShortRunsAndImpossibleCountsDoNotFail) {
    for (std::string text : {std::string(), std::string("12"), std::string(300, 'F'), ImageWith(255, 255)}) {
        Sections s = ReadDistinguish(zr::test::BytesOf(text));
        const Image out = AssembleImage(s);
        EXPECT_TRUE(CheckImage(out).image) << text.size(); // whatever went in, the whole image is sealed
        (void)CheckImage(text);
        (void)FormatImageLines(text, 40);
    }
    (void)CheckImage(std::string(1024, 'Z'));
}

TEST(Sections, FillWhereTheSignallingHeadWouldBeIsNoSection) {
    Sections s = ReadDistinguish(DefaultImage());
    s.signalling.clear();
    s.signallingCount = 0;
    const Image img = AssembleImage(s);
    const Sections back = ReadDistinguish(img);
    EXPECT_EQ(back.signallingCount, 0);
    EXPECT_TRUE(back.signalling.empty());
    EXPECT_TRUE(CheckImage(img).allHold());
    Sections again = back;
    EXPECT_EQ(AssembleImage(again), img) << "sealing must not write into the fill";
}

namespace {
// The default image with one byte set and every checksum sealed around it, as a hand-made file can be.
Image SealedWithByte(int byte, uint8_t value) {
    Image t = DefaultImage();
    t[byte] = value;
    Sections s = ReadDistinguish(t);
    t = AssembleImage(s);
    if (byte == 417) { // the signalling count, which sealing sets to what the section holds
        // As a split takes it: three entries.
        t[417] = value;
        SealSection(t, 416, kSectionHeadBytes + 3 * kSignallingRecordBytes, 418);
        SealSection(t, 0, kImageBytes, kImageChecksumByte);
    }
    return t;
}
} // namespace

TEST(CheckImage, CountsThatPutASectionOutsideTheImageFailEvenWithEveryChecksumSealed) {
    struct Case {
        int byte;
        uint8_t value;
        bool channelCount, signallingCount, signalling;
        const char* english;
        const char* chinese;
    } cases[] = {
        {126, 16, true, true, true, "", ""},
        {126, 17, false, true, true, "the channel count (17, not 0 to 16)", "信道数（17，应为0至16）"},
        {417, 3, true, true, true, "", ""},
        {417, 5, true, false, true, "the signalling count (5, does not fit the image)", "信令数（5，超出数据范围）"},
        // 28 channels end past byte 512: the signalling section is nowhere in the image.
        {126, 28, false, true, false, "the signalling checksum (the section lies past the end of the image)",
         "信令区校验和（信令区在数据末尾之后）"},
    };
    for (const auto& c : cases) {
        const Image img = SealedWithByte(c.byte, c.value);
        const ChecksumReport r = CheckImage(img);
        EXPECT_EQ(r.channelCount, c.channelCount) << c.byte << " " << int(c.value);
        EXPECT_EQ(r.signallingCount, c.signallingCount) << c.byte << " " << int(c.value);
        EXPECT_EQ(r.signalling, c.signalling) << c.byte << " " << int(c.value);
        const std::string en = FailingChecks(img), zh = FailingChecks(img, Language::Chinese);
        if (!*c.english) {
            EXPECT_TRUE(r.allHold()) << en;
            continue;
        }
        EXPECT_FALSE(r.allHold());
        EXPECT_NE(en.find(c.english), std::string::npos) << en;
        EXPECT_NE(zh.find(c.chinese), std::string::npos) << zh;
    }
}
