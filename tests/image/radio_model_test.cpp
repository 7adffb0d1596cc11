/*
 * Tests decoding a 512-byte radio image into settings and a 16-row channel grid, and encoding them
 * back through EncodeImage. Each test starts from the default image's hex text and edits single
 * bytes with WithByte or fields of the decoded grid. It reads the results back with ByteAt or a
 * second Decode. Channel records begin at byte 128 and are 18 bytes apart, so byte k of channel n
 * lies at 128 + 18·(n−1) + k. EncodeImage asks its questions through a callback. Asked records
 * them and answers from a queue, so tests can check both the wording and each outcome.
 */
#include "image/default_image.h"
#include "image/hex.h"
#include "image/radio_model.h"
#include "image_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zr;

namespace {

std::string DefaultText() { return DefaultImage().hex(); }

// Takes the text by value, so calls can nest to set several bytes without touching the caller's
// copy.
std::string WithByte(std::string img, int k, uint8_t v) {
    SetByte(img, k, v);
    return img;
}

// Chinese by default, so the grid holds labels such as 无 and 高功率.
DecodedRadio Decode(const std::string& img, Language lang = Language::Chinese) {
    return DecodeImage(zr::test::Img(img), lang);
}

struct Asked {
    std::vector<std::string> questions;
    std::vector<bool> answers; // consumed in order; Yes when exhausted
    // Answers are taken from the front of the queue. Once it is empty, every question is answered
    // yes, so tests that set no answers let the encoder fill each gap.
    EncodeQuestion fn() {
        return [this](const std::string& q) {
            questions.push_back(q);
            const bool a = answers.empty() ? true : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        };
    }
};

Result<EncodedImage> Encode(const DecodedRadio& d, Asked& asked) {
    return EncodeImage(d.sections, d.settings, d.grid, asked.fn());
}

} // namespace

TEST(Decode, DefaultImageShowsStartValues) {
    const DecodedRadio d = Decode(DefaultText());
    EXPECT_EQ(d.serial, "ZR18000001");
    EXPECT_EQ(d.version, "23.06");
    const RadioSettings& s = d.settings;
    EXPECT_EQ(s.power, (std::array<int, 3>{30, 50, 80}));
    EXPECT_EQ(s.devAdj, 9);
    EXPECT_EQ(s.oscillator, 88);
    EXPECT_EQ(s.sysDev, 1);
    EXPECT_EQ(s.squelch, 4);
    EXPECT_EQ(s.plDev, 1);
    EXPECT_EQ(s.micGain, 1);
    EXPECT_TRUE(s.lowBattery && s.lights && s.tones);
    EXPECT_EQ(s.tot, 60);
    EXPECT_EQ(s.maxVol, 245);
    EXPECT_EQ(s.vox, 0);
    EXPECT_EQ(s.powerSave, 0);
    ASSERT_EQ(d.channelsShown, 16);
    EXPECT_EQ(d.grid[0], (ChannelRow{"410.00000", "410.00000", "无", "无", "高功率", "01", "01"}));
    EXPECT_EQ(d.grid[2].rxFreq, "410.00000");
    EXPECT_EQ(d.grid[3], (ChannelRow{"400.00000", "400.00000", "无", "无", "高功率", "无", "无"}));
    EXPECT_EQ(Decode(DefaultText(), Language::English).grid[15].power, "High");
}

TEST(Decode, FieldEdgeCases) {
    const std::string img = DefaultText();
    const int rec1 = 128;
    // Bytes 4 to 6 of a record hold the transmit frequency. All three set to FF decode to an empty
    // cell, the same FFFFFF that encoding an empty transmit frequency writes.
    EXPECT_EQ(Decode(WithByte(WithByte(WithByte(img, rec1 + 4, 0xFF), rec1 + 5, 0xFF), rec1 + 6, 0xFF)).grid[0].txFreq, "");
    // 0x08 lacks the high-nibble bits that a high-power byte like 0xCF carries, so the power cell
    // is left empty.
    EXPECT_EQ(Decode(WithByte(img, rec1 + 14, 0x08)).grid[0].power, "");
    // The signalling number is shown in decimal with two digits, so 0x0A reads as 10.
    EXPECT_EQ(Decode(WithByte(img, rec1 + 17, 0x0A)).grid[0].txSignal, "10");
    // The oscillator shows 127 minus the stored byte, with anything above 127 taken as 127, so
    // 0x90 gives 0.
    EXPECT_EQ(Decode(WithByte(img, 57, 0x90)).settings.oscillator, 0);
    // A byte above 31 reads as the highest deviation adjustment, 31.
    EXPECT_EQ(Decode(WithByte(img, 53, 0x40)).settings.devAdj, 31);
    // Maximum volume is held to 245 however high the byte is.
    EXPECT_EQ(Decode(WithByte(img, 81, 0xFF)).settings.maxVol, 245);
    EXPECT_EQ(Decode(WithByte(img, 80, 0x00)).settings.tot, 0);
    // Byte 58 packs two settings: bit 4 set means system deviation 0, and the low nibble is the
    // squelch, here 15.
    EXPECT_EQ(Decode(WithByte(img, 58, 0x1F)).settings.sysDev, 0);
    EXPECT_EQ(Decode(WithByte(img, 58, 0x1F)).settings.squelch, 15);
    // 0x09 holds a PL deviation code the list does not map, so plDevKnown turns false instead of
    // an entry being picked.
    EXPECT_FALSE(Decode(WithByte(img, 67, 0x09)).plDevKnown);
    EXPECT_EQ(Decode(WithByte(img, 67, 0x6B)).settings.plDev, 2);
    // Lights are on only when the byte is exactly FF.
    EXPECT_FALSE(Decode(WithByte(img, 76, 0xFE)).settings.lights);
    EXPECT_FALSE(Decode(WithByte(img, 75, 0x20)).settings.lowBattery);
    // VOX and power save come from channel 1 only.
    const DecodedRadio vox = Decode(WithByte(WithByte(img, rec1 + 14, 0xCF), rec1 + 18 + 14, 0xC8));
    EXPECT_EQ(vox.settings.vox, 1);
    EXPECT_EQ(vox.settings.powerSave, 3);
    // With a channel count of zero there is no channel 1 record to read, so channelOneKnown is
    // false.
    EXPECT_FALSE(Decode(WithByte(img, 126, 0)).channelOneKnown);
    // A count of 0x30 is more than the grid holds, so only 16 rows are shown.
    EXPECT_EQ(Decode(WithByte(img, 126, 0x30)).channelsShown, 16);
    EXPECT_EQ(Decode(WithByte(img, 0, 0xC8)).serial, "?R18000001");
}

TEST(Decode, NeverFailsOnAnyImage) {
    // A fixed seed makes the 300 random images repeatable. Every third image gets a channel count
    // from 0 to 19, some of them past 16.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::string img;
        for (int k = 0; k < 512; ++k) img += ByteHex(uint8_t(rng()));
        if (round % 3 == 0) SetByte(img, 126, uint8_t(rng() % 20));
        const auto d = Decode(img, Language::English);
        Asked asked;
        const auto e = EncodeImage(d.sections, d.settings, d.grid, asked.fn());
        // Whatever the decoder made of the bytes, an encode with every question answered yes
        // succeeds and yields a valid image whose checksums all hold.
        ASSERT_TRUE(e.ok());
        EXPECT_TRUE(IsValidImage(e->memory.hex()));
        EXPECT_TRUE(CheckImage(e->memory.hex()).allHold());
    }
}

TEST(Encode, DefaultImageComesBackButForMarkerAndChecksums) {
    Asked asked;
    const auto e = Encode(Decode(DefaultText()), asked);
    ASSERT_TRUE(e.ok());
    EXPECT_TRUE(e->filled.empty());
    EXPECT_TRUE(asked.questions.empty());
    std::vector<int> changed;
    for (int k = 0; k < 512; ++k)
        if (ByteAt(e->memory.hex(), k) != ByteAt(DefaultText(), k)) changed.push_back(k);
    // The marker drops by 5 and the channel checksum rises by 5, so the image checksum stays.
    EXPECT_EQ(changed, (std::vector<int>{125, 127}));
    EXPECT_EQ(*ByteAt(e->memory.hex(), 125), 0x2A);
    EXPECT_TRUE(CheckImage(e->memory.hex()).allHold());
}

TEST(Encode, SettingsBytes) {
    DecodedRadio d = Decode(DefaultText());
    d.settings.power = {5, 100, 127};
    d.settings.tot = 0;
    d.settings.sysDev = 0;
    d.settings.plDev = 2;
    d.settings.micGain = 3;
    d.settings.squelch = 9;
    d.settings.tones = false;
    d.settings.lowBattery = false;
    d.settings.oscillator = 0;
    Asked asked;
    const std::string m = Encode(d, asked)->memory.hex();
    // Power trims are stored bit-reversed: 5 is 0000101, which reversed is 1010000, or 0x50. 100
    // gives 0x13, and 127 stays 0x7F.
    EXPECT_EQ(*ByteAt(m, 42), 0x50);
    EXPECT_EQ(*ByteAt(m, 43), 0x13);
    EXPECT_EQ(*ByteAt(m, 44), 0x7F);
    EXPECT_EQ(*ByteAt(m, 80), 0x00);
    // Bit 4 set for system deviation 0 and squelch 9 in the low nibble give 0x19.
    EXPECT_EQ(*ByteAt(m, 58), 0x19);
    EXPECT_EQ(*ByteAt(m, 67), 0x6B);
    EXPECT_EQ(*ByteAt(m, 78), 0x00);
    EXPECT_EQ(*ByteAt(m, 75), 0x00);
    // Oscillator 0 is stored as 127 minus 0, which is 0x7F.
    EXPECT_EQ(*ByteAt(m, 57), 0x7F);
    d.settings.tot = 60;
    // The timeout is stored as the number itself, so 60 is 0x3C.
    EXPECT_EQ(*ByteAt(Encode(d, asked)->memory.hex(), 80), 0x3C);
}

TEST(Encode, ChannelFieldsVoxAndPowerSaveInEveryRecord) {
    DecodedRadio d = Decode(DefaultText());
    d.grid[0] = {"145.00500", "", "67.0", "D023I", "低功率", "02", "无"};
    d.settings.vox = 1;
    d.settings.powerSave = 3;
    Asked asked;
    const std::string m = Encode(d, asked)->memory.hex();
    const int r1 = 128;
    EXPECT_EQ(std::string(m.substr(2 * (r1 + 1), 2)).front(), '9');
    EXPECT_EQ(m.substr(2 * (r1 + 4), 6), "FFFFFF");
    // Bytes 7 to 10 carry the receive code 0x1CF7 for 67.0 and the transmit code 0x0013 for D023.
    EXPECT_EQ(m.substr(2 * (r1 + 7), 8), "1CF70013");
    // Byte 13 holds the tone-type flags for 67.0 received and D023I sent: the 0x56 that
    // ToneTypesToFlags gives.
    EXPECT_EQ(*ByteAt(m, r1 + 13), 0x56);
    EXPECT_EQ(*ByteAt(m, r1 + 14), 0x4F); // low power, bit 3 kept, VOX and power save 3
    EXPECT_EQ(*ByteAt(m, r1 + 16), 0x02);
    EXPECT_EQ(*ByteAt(m, r1 + 17), 0x00);
    // VOX and power save are written into byte 14 of every record, not only channel 1's.
    for (int ch = 2; ch <= 16; ++ch) EXPECT_EQ(*ByteAt(m, r1 + 18 * (ch - 1) + 14), 0xCF) << ch;
    const DecodedRadio back = Decode(m);
    EXPECT_EQ(back.grid[0], (ChannelRow{"145.00500", "", "67.0", "D023I", "低功率", "02", "无"}));
}

// Every gap of a table (an empty table's channel 1, empty rows below the last channel) is named in one
// question with the frequency it will get; that frequency is what the image then holds (the channel's own
// record, or the default one beyond the old table). No stops with nothing changed.
TEST(Encode, EveryGapIsNamedOnceWithWhatFillsIt) {
    const DecodedRadio full = Decode(DefaultText());
    DecodedRadio twoChannels = full;
    for (int i = 2; i < 16; ++i) twoChannels.grid[size_t(i)] = {};
    Asked quiet;
    // Emptying rows 3 to 16 shrinks the table: after one encode the image holds two channels, so
    // channel 3 then lies beyond it.
    twoChannels = Decode(Encode(twoChannels, quiet)->memory.hex());
    ASSERT_EQ(twoChannels.sections.channelCount, 2);
    twoChannels.grid[3] = twoChannels.grid[0]; // channel 4 typed: channel 3 lies beyond the old table
    // Takes the radio by value and empties every row whose channel number is not listed.
    const auto with = [](DecodedRadio d, std::initializer_list<int> kept) { // only these channels filled
        for (int i = 1; i <= 16; ++i)
            if (std::find(kept.begin(), kept.end(), i) == kept.end()) d.grid[size_t(i - 1)] = {};
        return d;
    };
    const struct {
        const char* name;
        DecodedRadio d;
        Language lang;
        std::vector<int> gaps;
        std::string question; // with %1, %2 ... for the frequencies
    } cases[] = {
        {"an empty table", with(full, {}), Language::Chinese, {1},
         "信道1不能为空！\r\n将补入以下接收频率：信道1 %1。\r\n是否继续？"},
        {"gaps in the table", with(full, {2, 4}), Language::English, {1, 3},
         "Channels 1 and 3 cannot be empty!\r\nTo delete channels, delete them from the last one backwards.\r\n"
         "They will be filled in with these receive frequencies: channel 1 %1 MHz, channel 3 %2 MHz.\r\nContinue?"},
        {"a gap beyond the old table", with(twoChannels, {1, 2, 4}), Language::Chinese, {3},
         "信道3不能为空！\r\n若要删除信道请从尾部开始删除！\r\n将补入以下接收频率：信道3 %1。\r\n是否继续？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Asked yes;
        const auto e = EncodeImage(c.d.sections, c.d.settings, c.d.grid, yes.fn(), c.lang);
        ASSERT_TRUE(e.ok());
        EXPECT_EQ(e->filled, c.gaps);
        const DecodedRadio back = Decode(e->memory.hex());
        std::string expected = c.question;
        // Each %k in the expected question becomes the receive frequency the image now holds for
        // the k-th gap. The question must therefore name exactly what gets written.
        for (size_t k = 0; k < c.gaps.size(); ++k) {
            const std::string mark = "%" + std::to_string(k + 1);
            expected.replace(expected.find(mark), mark.size(), back.grid[size_t(c.gaps[k] - 1)].rxFreq);
        }
        // All the gaps go into one question, asked once.
        ASSERT_EQ(yes.questions.size(), 1u);
        EXPECT_EQ(yes.questions[0], expected);
        for (int gap : c.gaps) EXPECT_FALSE(back.grid[size_t(gap - 1)].rxFreq.empty()) << gap;

        Asked no;
        // Refusing the single question must stop the encode.
        no.answers = {false};
        const auto stopped = EncodeImage(c.d.sections, c.d.settings, c.d.grid, no.fn(), c.lang);
        EXPECT_FALSE(stopped.ok());
        EXPECT_TRUE(stopped.error().empty()); // the user has answered: nothing more to say
    }
    // A gap keeps its channel's own record: the default image's channel 3 stays as it was.
    Asked yes;
    const auto e = Encode(with(full, {2, 4}), yes);
    // Channel 3's record starts 36 bytes after byte 128 and spans 18 bytes, which is 36 digits.
    EXPECT_EQ(e->memory.hex().substr(2 * (128 + 36), 36), DefaultText().substr(2 * (128 + 36), 36));
}

TEST(Encode, GapBeyondTheOldTableGetsTheDefaultRecord) {
    DecodedRadio d = Decode(DefaultText());
    for (int i = 2; i < 16; ++i) d.grid[size_t(i)] = {};
    Asked asked;
    const DecodedRadio two = Decode(Encode(d, asked)->memory.hex());
    ASSERT_EQ(two.sections.channelCount, 2);
    DecodedRadio grown = two;
    grown.grid[3] = grown.grid[0];
    const std::string m = Encode(grown, asked)->memory.hex();
    // Typing channel 4 after two channels makes the count 4, with channel 3 filled in between.
    EXPECT_EQ(*ByteAt(m, 126), 4);
    // Channel 3 lay beyond the two-channel table, so all but the first byte of its record come
    // from kDefaultChannelRecord.
    EXPECT_EQ(m.substr(2 * (128 + 36) + 2, 34), zr::test::Hex(kDefaultChannelRecord).substr(2));
}

TEST(Encode, ShortenedTableKeepsUnshownBytesOfKeptRecords) {
    std::string img = DefaultText();
    SetByte(img, 128 + 11, 0x77);
    SetByte(img, 128 + 15, 0x66);
    SetByte(img, 128 + 14, 0xF8); // bits 5-3 set
    DecodedRadio d = Decode(img);
    for (int i = 1; i < 16; ++i) d.grid[size_t(i)] = {};
    Asked asked;
    const std::string m = Encode(d, asked)->memory.hex();
    // Only channel 1 is kept, so the count becomes 1. The bytes the grid does not show survive in
    // its record.
    EXPECT_EQ(*ByteAt(m, 126), 1);
    EXPECT_EQ(*ByteAt(m, 128 + 11), 0x77);
    EXPECT_EQ(*ByteAt(m, 128 + 15), 0x66);
    EXPECT_EQ(*ByteAt(m, 128 + 14), 0xF8);
    EXPECT_EQ(*ByteAt(m, 128 + 18), 0x5A) << "signalling section follows the one record";
    EXPECT_TRUE(CheckImage(m).allHold());
}

TEST(Encode, UnencodableFieldKeepsItsDigitsAndInvalidImageIsRefused) {
    DecodedRadio d = Decode(DefaultText());
    d.grid[0].rxFreq = "10.00000";
    d.grid[0].rxSignal = "999";
    Asked asked;
    const std::string m = Encode(d, asked)->memory.hex();
    // 10.00000 cannot be encoded, so bytes 1 to 3 keep the digits they held. The signalling 999
    // likewise leaves byte 16 at 1.
    EXPECT_EQ(m.substr(2 * 129, 6), "8200B3");
    EXPECT_EQ(*ByteAt(m, 128 + 16), 1);

    Sections broken = d.sections;
    broken.image.reset(); // sections of no whole image
    const auto e = EncodeImage(broken, d.settings, d.grid, asked.fn());
    // Without a whole image to build on, EncodeImage fails and gives a reason.
    EXPECT_FALSE(e.ok());
    EXPECT_FALSE(e.error().empty());
}
