#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"

#include <gtest/gtest.h>

using namespace zr;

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

TEST(DefaultImage, IsSealedAndPointsAtItsSignalling) {
    const std::string& img = DefaultImage();
    ASSERT_TRUE(IsValidImage(img));
    const ChecksumReport r = CheckImage(img);
    EXPECT_TRUE(r.identity && r.alignment && r.options && r.channel && r.signalling && r.image);
    EXPECT_TRUE(r.signallingAddress);
    EXPECT_EQ(((*ByteAt(img, 88) & 0x0F) << 8) | *ByteAt(img, 89), 0x7A0);
    const Sections s = ReadDistinguish(img);
    EXPECT_EQ(s.channelCount, 16);
    EXPECT_EQ(s.signallingCount, 1);
    EXPECT_EQ(s.signalling.substr(0, 6), "5A01BC");
    EXPECT_EQ(s.tail.size(), 2u * (512 - 442));
    EXPECT_EQ(*ByteAt(img, 127), 0x58);
    EXPECT_EQ(*ByteAt(img, 96), 0x2C);
}

TEST(Sections, SplitIgnoresLineBreaks) {
    const std::string img = DefaultImage();
    const Sections a = ReadDistinguish(img);
    const Sections b = ReadDistinguish(FormatImageLines(img, a.channelCount));
    EXPECT_NE(FormatImageLines(img, 16).find("\r\n"), std::string::npos);
    EXPECT_EQ(a.channel, b.channel);
    EXPECT_EQ(a.signalling, b.signalling);
    EXPECT_EQ(a.tail, b.tail);
    EXPECT_EQ(StripLineBreaks(FormatImageLines(img, 16)), img);
}

TEST(Sections, SignallingCountHeldToThree) {
    const Sections s = ReadDistinguish(ImageWith(2, 5));
    EXPECT_EQ(s.signallingCount, 3);
    EXPECT_EQ(s.signalling.size(), 2u * (3 + 3 * 23));
}

TEST(Sections, AssemblyFillsAndKeepsChecksumAtByte489) {
    for (int channels : {1, 7, 16}) {
        Sections s = ReadDistinguish(ImageWith(channels, 3));
        const std::string img = AssembleImage(s);
        ASSERT_EQ(img.size(), 1024u) << channels;
        const int end = 125 + 3 + 18 * channels + 3 + 69; // first byte after the signalling section
        if (channels == 16) EXPECT_EQ(end, 488);
        for (int k = end; k < 512; ++k)
            if (k != 489) EXPECT_EQ(*ByteAt(img, k), 0xFF) << "byte " << k << " with " << channels;
        EXPECT_TRUE(CheckImage(img).allHold()) << channels;
        // What the radio held after its sections is not carried over.
        EXPECT_EQ(ReadDistinguish(img).tail.find("77"), std::string::npos);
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

TEST(Sections, ShortAndMalformedTextsDoNotFail) {
    for (std::string text : {std::string(), std::string("12"), std::string(300, 'F'), std::string(1024, 'Z'),
                             ImageWith(255, 255)}) {
        Sections s = ReadDistinguish(text);
        const std::string out = AssembleImage(s);
        EXPECT_EQ(out.size(), 1024u);
        (void)CheckImage(text);
        (void)FormatImageLines(text, 40);
    }
}

TEST(Sections, FillWhereTheSignallingHeadWouldBeIsNoSection) {
    Sections s = ReadDistinguish(DefaultImage());
    s.signalling.clear();
    s.signallingCount = 0;
    const std::string img = AssembleImage(s);
    const Sections back = ReadDistinguish(img);
    EXPECT_EQ(back.signallingCount, 0);
    EXPECT_TRUE(back.signalling.empty());
    EXPECT_TRUE(CheckImage(img).allHold());
    Sections again = back;
    EXPECT_EQ(AssembleImage(again), img) << "sealing must not write into the fill";
}
