/*
 * Checks the wire form of the link: command digits framed as bytes, received bytes turned back
 * into digit text, block data cut out of a reply, and block addresses in command texts. It also
 * checks the line-settings parser, backup file names and progress text. The frame and reply tests
 * work on byte positions. A frame is one leading byte, one byte per digit and two trailing bytes.
 * A reply is handled as hex text, two characters per byte.
 */
#include <gtest/gtest.h>

#include "files/backup_name.h"
#include "link/commands.h"
#include "link/frame.h"
#include "link/link_messages.h"
#include "link/transfer.h"
#include "serial/line_settings.h"

using namespace zr;

namespace {
// Narrows each int to a byte; only byte values are passed here.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) { return {v.begin(), v.end()}; }
} // namespace

TEST(Frame, StartProgramOnTheWire) {
    EXPECT_EQ(FrameBytes("0021000000"),
              Bytes({0x04, 0x30, 0x30, 0x32, 0x31, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x3D, 0x3F}));
}

TEST(Frame, EveryDigitIsOneByteAndLettersFollowNine) {
    // Four digits give 7 bytes: one before, four digit bytes and two after. 'A' lands at 0x3A,
    // straight after '9' at 0x39, and 'F' lands at 0x3F.
    const auto frame = FrameBytes("0AF0");
    ASSERT_EQ(frame.size(), 7u);
    EXPECT_EQ(frame[2], 0x3A);
    EXPECT_EQ(frame[3], 0x3F);
}

TEST(Frame, ReceivedBytesBecomeTwoDigitsEach) {
    std::string rx = "3F";
    const uint8_t bytes[] = {0x05, 0x3C, 0xFF};
    AppendRxHex(rx, bytes);
    EXPECT_EQ(rx, "3F053CFF");
}

TEST(Frame, ReMergeHexKeepsEveryOtherCharacterFromTheFourth) {
    std::string text;
    // 70 characters are 35 bytes. Dropping the first byte and the last two leaves 32, and the low
    // digit of each kept byte sits at character 3 + 2k.
    for (int i = 0; i < 70; ++i) text.push_back("0123456789ABCDEF"[i % 16]);
    const std::string merged = ReMergeHex(text);
    ASSERT_EQ(merged.size(), 32u);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(merged[k], text[3 + 2 * k]) << k;
    EXPECT_EQ(ReMergeHex("303C3D3E3F30"), "CDE"); // first byte and last two dropped; 0x3C gives C
}

TEST(Frame, BlockDataTakesReplyBytes14To45AndOnlyDigits) {
    // 13 echo bytes, then 13 reply bytes, 32 data bytes, 2 trailing bytes.
    std::vector<uint8_t> rx(13, 0x30);
    rx.insert(rx.end(), 13, 0x31);
    for (int i = 0; i < 32; ++i) rx.push_back(static_cast<uint8_t>(0x30 + i % 16));
    rx.insert(rx.end(), {0x32, 0x33});
    std::string hex;
    AppendRxHex(hex, rx);
    ASSERT_EQ(hex.size(), 120u);
    // The 120 characters are the 60 bytes. Data starts at byte 26, which is character 52. The
    // substring from character 50 starts one byte earlier, and ReMergeHex drops that byte along
    // with the last two.
    EXPECT_EQ(BlockDataFromReply(hex), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(BlockDataFromReply(hex), ReMergeHex(hex.substr(50)));

    std::string bad = hex;
    // Character 114 is the high digit of byte 57, the last data byte. One non-digit byte empties
    // the whole block.
    bad[52 + 2 * 31] = '4'; // last data byte 0x4F
    EXPECT_EQ(BlockDataFromReply(bad), "");
    // 114 characters are only 57 bytes, short of the 60 a reply needs, so nothing is taken.
    EXPECT_EQ(BlockDataFromReply(hex.substr(0, 114)), "");
}

TEST(Commands, BlockNumbersFillTheAddress) {
    EXPECT_EQ(CommandText(Command::ReadModel), "007911B600");
    // The last three address digits carry the block number times 16 in hex: 96 gives 600, 97 gives
    // 610 and 127 gives 7F0. ReadModel shares block 96's address.
    EXPECT_EQ(CommandText(Command::ProgramRead, 96), "007911B600");
    EXPECT_EQ(CommandText(Command::ProgramRead, 127), "007911B7F0");
    const std::string data(32, 'A');
    const std::string write = CommandText(Command::ProgramWrite, 97, data);
    EXPECT_EQ(write, "005911B61000" + data);
    // 12 command digits plus 32 data digits give 44 digit bytes; three frame bytes make 47.
    EXPECT_EQ(FrameBytes(write).size(), 47u);
    std::string image(1024, '0');
    image.replace(32, 32, std::string(32, '7'));
    // Block 97 is the second 32-digit slice, characters 32 to 63. Block 128 lies past the last
    // block, 127, and yields an empty text.
    EXPECT_EQ(BlockDigits(image, 97), std::string(32, '7'));
    EXPECT_EQ(BlockDigits(image, 128), "");
}

TEST(LineSettingsText, ParsesTheTransferSettingsAndRefusesOthers) {
    EXPECT_EQ(ParseLineSettings("1200,e,7,1"), (LineSettings{1200, 'e', 7, 1}));
    // The parity letter is taken in either case and stored in lower case. Each refused text lacks
    // a field, has a doubled letter, a non-number or a negative speed, or has data or stop bits
    // out of range.
    EXPECT_EQ(ParseLineSettings("9600,E,8,2"), (LineSettings{9600, 'e', 8, 2}));
    for (const char* bad : {"", "1200", "1200,e,7", "1200,x,7,1", "fast,e,7,1", "1200,e,9,1", "1200,e,7,3",
                            "1200,ee,7,1", "-5,e,7,1"})
        EXPECT_FALSE(ParseLineSettings(bad)) << bad;
}

TEST(BackupName, TimeStampHourWithoutLeadingZero) {
    struct Case {
        LocalTime t;
        const char* name;
    } cases[] = {
        {{2026, 12, 4, 9, 5, 7}, "2026-12-04(9.05.07).rox"},
        {{2026, 12, 31, 23, 59, 59}, "2026-12-31(23.59.59).rox"},
        {{2027, 1, 1, 0, 0, 5}, "2027-01-01(0.00.05).rox"},
    };
    // Only the hour goes without a leading zero; month, day, minutes and seconds keep two digits.
    for (const auto& c : cases) EXPECT_EQ(BackupFileName(c.t), c.name);
    EXPECT_EQ(BackupTimeStamp({2026, 12, 4, 9, 5, 7}), "2026-12-04(9.05.07)");
}

TEST(Progress, TextShowsTheWholePart) {
    EXPECT_EQ(ProgressText(45, true), "进度：45%");
    // The text truncates rather than rounds: 10.8125 shows as 10.
    EXPECT_EQ(ProgressText(10.8125, true), "进度：10%");
    EXPECT_EQ(ProgressText(98, false), "Progress:98%");
}
