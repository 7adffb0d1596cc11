/*
 * Tests copying channels to tab-separated text and pasting text back, plus the grid comparison
 * shown before data is replaced. CopyChannelRows writes each chosen channel as a line led by its
 * number. PasteChannelRows reads such text, a bare spreadsheet selection or a block with CSV
 * column names into (channel, row) pairs, checking each row as an import does and keeping refused
 * rows and notes apart from the accepted ones. CompareTables sorts two grids into changed, removed
 * and added channels plus gaps; TableChangeText and OverwrittenChannelsText turn that result into
 * text.
 */
#include "csv/channel_clipboard.h"

#include <gtest/gtest.h>

#include "csv/table_change.h"

using namespace zr;

namespace {

// The paste of a text that holds channel rows: a refusal of the whole text fails the test.
ChannelPaste Pasted(std::string_view text, int at, Language lang) {
    // Records a failure and returns an empty paste, so the test goes on to fail its own checks
    // instead of dereferencing an error result.
    Result<ChannelPaste> p = PasteChannelRows(text, at, lang);
    if (!p) {
        ADD_FAILURE() << "refused whole: " << p.error();
        return {};
    }
    return std::move(*p);
}

TEST(ChannelClipboard, CopiedRowsPasteBackElsewhere) {
    ChannelGrid g{};
    g[1] = {"145.00500", "", "67.0", "D023I", "Low", "02", "None"};
    g[2] = {"438.01875", "430.01250", "D754N", "254.1", "Middle", "None", "03"};
    // Copies channels 2 and 3 (grid indices 1 and 2). Fields are tab-separated, lines end in CRLF,
    // and the empty transmit frequency stays an empty field.
    const std::string copied = CopyChannelRows(g, 2, 3);
    EXPECT_EQ(copied, "2\t145.00500\t\t67.0\tD023I\tLow\t02\tNone\r\n3\t438.01875\t430.01250\tD754N\t254.1\tMiddle\tNone\t03\r\n");
    // Pasted at 9, the rows land on channels 9 and 10 in order; the channel numbers in the copied
    // text do not choose the target.
    const ChannelPaste p = Pasted(copied, 9, Language::English);
    EXPECT_TRUE(p.rejected.empty());
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].first, 9);
    EXPECT_EQ(p.rows[0].second, g[1]);
    EXPECT_EQ(p.rows[1].first, 10);
    EXPECT_EQ(p.rows[1].second, g[2]);
}

TEST(ChannelClipboard, SpreadsheetCellsAreCheckedAsAnImportChecksThem) {
    // A spreadsheet turns "67.0" into 67 and "01" into 1; seven columns carry no channel number.
    const std::string text = "146.52\t146.52\t67\td023i\thigh\t1\t\r\n"
                             "100\t100\tNone\tNone\tHigh\tNone\tNone\r\n"
                             "146.53\t\t159.8\tNone\tHigh\tNone\tNone\r\n"
                             "146.54\t146.54\tNone\tNone\tTurbo\tNone\tNone\r\n"
                             "\t\t\t\t\t\t\r\n"
                             "146.55\t146.55\r\n"
                             "136.0134\t136.0134\tNone\tNone\tLow\t3\t0\r\n";
    const ChannelPaste p = Pasted(text, 5, Language::Chinese);
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(p.rows[0].first, 5);
    // Spreadsheet forms are restored (67 to 67.0, d023i to D023I, 1 to 01), and words take the
    // Chinese list entries.
    EXPECT_EQ(p.rows[0].second, (ChannelRow{"146.52000", "146.52000", "67.0", "D023I", "高功率", "01", "无"}));
    EXPECT_EQ(p.rows[1].first, 9);
    EXPECT_EQ(p.rows[1].second, ChannelRow{}); // an empty row empties its channel
    EXPECT_EQ(p.rows[2].first, 11);
    // 136.0134 moves to 136.01250 on both sides, which accounts for the two notes below; receive
    // signalling 3 becomes 03, and 0 becomes none.
    EXPECT_EQ(p.rows[2].second, (ChannelRow{"136.01250", "136.01250", "无", "无", "低功率", "03", "无"}));
    ASSERT_EQ(p.rejected.count, 4u);
    EXPECT_EQ(p.rejected.first[0].line, 2);
    EXPECT_NE(p.rejected.first[0].reason.find("信道 6"), std::string::npos);
    EXPECT_NE(p.rejected.first[0].reason.find("超出对讲机的频段"), std::string::npos);
    EXPECT_NE(p.rejected.first[1].reason.find("不在对讲机的亚音列表中"), std::string::npos);
    EXPECT_NE(p.rejected.first[2].reason.find("Turbo"), std::string::npos);
    EXPECT_EQ(p.rejected.first[3].line, 6);
    EXPECT_EQ(p.notes.size(), 2u);
}

// A DCS code whose value is a CTCSS code of its side would come back from the radio as that tone.
TEST(ChannelClipboard, ADcsCodeThatWouldReadBackAsAToneIsRefusedAndItsChannelKept) {
    const ChannelPaste p = Pasted("146.52\t146.52\tD4650N\tD4650N\tHigh\tNone\tNone\n"
                                  "146.53\t146.53\tD7707I\tNone\tHigh\tNone\tNone\n"
                                  "146.54\t146.54\tD4650I\tD7707N\tHigh\tNone\tNone\n",
                                  3, Language::English);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].first, 5);
    EXPECT_EQ(p.rows[0].second.rxTone, "D4650I");
    EXPECT_EQ(p.rows[0].second.txTone, "D7707N");
    ASSERT_EQ(p.rejected.count, 2u);
    EXPECT_EQ(RejectedRowText(p.rejected.first[0], Language::English),
              "line 1: channel 3: transmit tone D4650N cannot be stored: on the transmit side its code is that of "
              "the CTCSS tone 67.0, and it reads back as 67.0; channel 3 stays as it was");
    EXPECT_NE(p.rejected.first[1].reason.find("receive tone D7707I cannot be stored"), std::string::npos);
}

TEST(ChannelClipboard, RowsPastTheLastChannelAndEmptyTextAreRefused) {
    const ChannelPaste p = Pasted("1\t146.5\t146.5\tNone\tNone\tHigh\tNone\tNone\n"
                                  "2\t146.6\t146.6\tNone\tNone\tHigh\tNone\tNone\n",
                                  16, Language::English);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].first, 16);
    ASSERT_EQ(p.rejected.count, 1u);
    // Pasted at 16, the second row would need channel 17 and is refused, while the first still
    // lands.
    EXPECT_EQ(p.rejected.first[0].reason, "there is no channel 17 (the radio has 16)");
    // Text with no rows at all is refused whole, not row by row.
    EXPECT_FALSE(PasteChannelRows("", 1, Language::English).error().empty());
    EXPECT_FALSE(PasteChannelRows("\r\n\r\n", 1, Language::English).error().empty());
}

TEST(ChannelClipboard, ASpreadsheetInTheCsvColumnsGoesByLocation) {
    const ChannelPaste p = Pasted("Location\tFrequency\tDuplex\tOffset\tTone\trToneFreq\n"
                                  "7\t146.94\t-\t0.6\tTone\t100\n"
                                  "20\t146.52\n",
                                  1, Language::English);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].first, 7);
    EXPECT_EQ(p.rows[0].second, (ChannelRow{"146.94000", "146.34000", "None", "100.0", "High", "None", "None"}));
    ASSERT_EQ(p.rejected.count, 1u);
    EXPECT_EQ(p.rejected.first[0].line, 3);
}

TEST(TableChange, NamesEveryChannelThatChangesAndTheGaps) {
    // Before, channels 1 to 3 are filled; after keeps 1, changes 2, empties 3 and fills 5. That
    // leaves channels 3 and 4 empty ahead of 5, and those two are the gaps.
    ChannelGrid before{}, after{};
    before[0] = {"400.00000", "400.00000", "None", "None", "High", "None", "None"};
    before[1] = before[0];
    before[2] = before[0];
    after[0] = before[0];
    after[1] = {"145.50000", "", "67.0", "67.0", "Low", "01", "None"};
    after[4] = before[0];
    const TableChange t = CompareTables(before, after);
    // Counts are of filled channels, and the channel field is 1-based: index 2 is channel 3.
    EXPECT_EQ(t.channelsBefore, 3);
    EXPECT_EQ(t.channelsAfter, 3);
    EXPECT_EQ(t.unchanged, 1);
    ASSERT_EQ(t.changes.size(), 3u);
    EXPECT_EQ(t.changes[0].kind, ChannelChange::Kind::Changed);
    EXPECT_EQ(t.changes[1].channel, 3);
    EXPECT_EQ(t.changes[1].kind, ChannelChange::Kind::Removed);
    EXPECT_EQ(t.changes[2].kind, ChannelChange::Kind::Added);
    EXPECT_EQ(t.gaps, (std::vector<int>{3, 4}));
    const std::string text = TableChangeText(t, Language::English);
    EXPECT_NE(text.find("channel 2: 400.00000 / 400.00000, None / None, High, None / None -> "
                        "145.50000 / -, 67.0 / 67.0, Low, 01 / None"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("channel 3: emptied (was 400.00000"), std::string::npos);
    EXPECT_NE(text.find("channel 5: new 400.00000"), std::string::npos);
    EXPECT_NE(text.find("Channel 4 is empty but channels follow it"), std::string::npos);
    // Equal grids report no change at all.
    EXPECT_TRUE(CompareTables(before, before).none());
}

TEST(TableChange, APasteAsksOnlyAboutChannelsThatHeldData) {
    ChannelGrid before{}, after{};
    before[0] = {"400.00000", "400.00000", "None", "None", "High", "None", "None"};
    before[1] = before[0];
    after[0] = before[0];
    after[0].power = "Low";
    after[2] = before[0]; // added: nothing is lost
    // Only channels that held data and now differ appear, in CRLF lines; channel 3, filled from
    // empty, is left out.
    EXPECT_EQ(OverwrittenChannelsText(CompareTables(before, after), Language::English),
              "channel 1: 400.00000 / 400.00000, None / None, High, None / None -> "
              "400.00000 / 400.00000, None / None, Low, None / None\r\n"
              "channel 2: 400.00000 / 400.00000, None / None, High, None / None -> (emptied)\r\n");
    ChannelGrid added = before;
    added[5] = before[0];
    // Pure additions give an empty text.
    EXPECT_EQ(OverwrittenChannelsText(CompareTables(before, added), Language::English), "");
}

} // namespace
