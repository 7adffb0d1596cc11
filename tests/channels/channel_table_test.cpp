/*
 * Tests the channel table's editing rules with no widgets: the current cell, what a commit writes,
 * and where the cursor goes next. Rows are channels 1 to 16, and columns run from Number through
 * RxFreq to TxSignal. The fixture commits frequencies exactly as typing does, so default cell
 * texts come from the table itself. Commits return a result or a flag, and the tests check the
 * cells and the current cell afterwards. Language only chooses which captions new cells get.
 */
#include "channels/channel_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr {
namespace {

using namespace grid_col;

// A table with channels at the given rows (receive 145.00000, filled as a new channel would be).
ChannelTable WithChannels(const std::vector<int>& rows) {
    ChannelTable t;
    for (int r : rows) {
        // Each row goes through the same commit path as a typed receive frequency, so rows get the
        // full new-channel defaults. The discarded result is expected to be ok for an in-band
        // "145".
        t.setCurrent(r, RxFreq);
        (void)t.commitFrequency("145", Language::Chinese);
    }
    return t;
}

TEST(ChannelTable, NewChannelIsFilledWithDefaults) {
    ChannelTable t;
    t.setCurrent(3, RxFreq);
    ASSERT_TRUE(t.commitFrequency("136", Language::Chinese).ok());
    EXPECT_EQ(t.text(3, RxFreq), "136.00000");
    EXPECT_EQ(t.text(3, TxFreq), "136.00000");
    EXPECT_EQ(t.text(3, RxTone), "无");
    EXPECT_EQ(t.text(3, TxTone), "无");
    EXPECT_EQ(t.text(3, Power), "高功率");
    EXPECT_EQ(t.text(3, RxSignal), "无");
    EXPECT_EQ(t.text(3, TxSignal), "无");
    t.advanceCell();
    EXPECT_EQ(t.row(), 3);
    EXPECT_EQ(t.column(), TxFreq);

    // A second table in English shows that the language picks the default captions: "High" and
    // "None" where Chinese gave 高功率 and 无.
    ChannelTable e;
    e.setCurrent(1, RxFreq);
    (void)e.commitFrequency("430", Language::English);
    EXPECT_EQ(e.text(1, Power), "High");
    EXPECT_EQ(e.text(1, RxTone), "None");
}

// A refused text changes no cell and leaves the current cell where it was, on a new row and an old one.
TEST(ChannelTable, ARefusedFrequencyChangesNothing) {
    ChannelTable t = WithChannels({1});
    for (int row : {1, 2}) {
        t.setCurrent(row, RxFreq);
        // A whole copy is kept so that comparing grid() catches any cell the refused commit might
        // have touched, not only the edited one.
        const ChannelTable before = t;
        const Result<std::string> r = t.commitFrequency("999", Language::English);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(t.grid(), before.grid());
        EXPECT_EQ(t.row(), row);
        EXPECT_EQ(t.column(), RxFreq);
    }
    t.setCurrent(1, TxFreq);
    // An off-raster value is still taken: the result is ok, its value is the message, and the cell
    // holds the moved value, here 145.0134 becoming 145.01250.
    const Result<std::string> moved = t.commitFrequency("145.0134", Language::English);
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(*moved, "145.0134 MHz is not on the channel raster: it became 145.01250.");
    EXPECT_EQ(t.text(1, TxFreq), "145.01250");
}

TEST(ChannelTable, ChangingAnExistingChannelTouchesOneCell) {
    ChannelTable t = WithChannels({1});
    t.setText(1, Power, "低功率");
    t.setCurrent(1, RxFreq);
    (void)t.commitFrequency("146.52", Language::Chinese);
    EXPECT_EQ(t.text(1, RxFreq), "146.52000");
    EXPECT_EQ(t.text(1, TxFreq), "145.00000");
    EXPECT_EQ(t.text(1, Power), "低功率");
}

TEST(ChannelTable, ClearingTheTransmitFrequencyKeepsTheChannel) {
    ChannelTable t = WithChannels({1});
    t.setCurrent(1, TxFreq);
    (void)t.commitFrequency("", Language::Chinese);
    EXPECT_EQ(t.text(1, TxFreq), "");
    EXPECT_FALSE(t.rowEmpty(1));
    EXPECT_EQ(t.text(1, Power), "高功率");
    EXPECT_EQ(t.row(), 1);
    EXPECT_EQ(t.column(), TxFreq);
}

struct DeletionCase {
    std::vector<int> channels;
    int deleted;
    // When the commit leaves the cursor on Number, the following advanceCell moves it to RxFreq on
    // the same row.
    int row, column;             // current cell right after the commit
    int rowAfterAdvance, columnAfterAdvance;
};

class ChannelDeletion : public ::testing::TestWithParam<DeletionCase> {};

TEST_P(ChannelDeletion, EmptiesTheRowAndMovesOn) {
    const auto& c = GetParam();
    ChannelTable t = WithChannels(c.channels);
    t.setCurrent(c.deleted, RxFreq);
    (void)t.commitFrequency("", Language::Chinese);
    for (int k = RxFreq; k <= TxSignal; ++k) EXPECT_EQ(t.text(c.deleted, k), "") << k;
    EXPECT_EQ(t.row(), c.row);
    EXPECT_EQ(t.column(), c.column);
    t.advanceCell();
    EXPECT_EQ(t.row(), c.rowAfterAdvance);
    EXPECT_EQ(t.column(), c.columnAfterAdvance);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ChannelDeletion,
    ::testing::Values(DeletionCase{{1, 2, 3}, 2, 3, Number, 3, RxFreq},   // next channel exists: column 0
                      DeletionCase{{1, 2}, 2, 3, RxFreq, 3, RxFreq},      // next row empty: walk stops there
                      DeletionCase{{1, 16}, 16, 1, Number, 1, RxFreq},    // last row wraps to channel 1
                      DeletionCase{{16}, 16, 1, RxFreq, 1, RxFreq},       // ... which is empty
                      DeletionCase{{}, 5, 6, RxFreq, 6, RxFreq}));        // Enter on an empty row: one down

TEST(ChannelTable, EnterWalksTheRowAndWrapsAfterChannel16) {
    ChannelTable t = WithChannels({1, 16});
    t.setCurrent(16, RxFreq);
    for (int c = TxFreq; c <= TxSignal; ++c) {
        t.advanceCell();
        EXPECT_EQ(t.row(), 16);
        EXPECT_EQ(t.column(), c);
    }
    t.advanceCell();
    EXPECT_EQ(t.row(), 1);
    EXPECT_EQ(t.column(), RxFreq);

    // Row 7 has no receive frequency, so advancing from its last column stays put instead of
    // wrapping to the next row.
    t.setCurrent(7, TxSignal);
    t.setText(7, TxSignal, "无"); // only the receive frequency makes a channel
    t.advanceCell();
    EXPECT_EQ(t.row(), 7);
    EXPECT_EQ(t.column(), TxSignal);
}

TEST(ChannelTable, UpAndDownWrapAndGoToColumnOne) {
    ChannelTable t;
    // The first argument is the row to step from. Stepping down from 16 wraps to 1, stepping up
    // from 1 wraps to 16, and the column always becomes RxFreq.
    t.stepVertical(16, true);
    EXPECT_EQ(t.row(), 1);
    EXPECT_EQ(t.column(), RxFreq);
    t.stepVertical(1, false);
    EXPECT_EQ(t.row(), 16);
    t.setCurrent(5, TxFreq);
    t.stepVertical(5, true);
    EXPECT_EQ(t.row(), 6);
    EXPECT_EQ(t.column(), RxFreq);
}

TEST(ChannelTable, ToneByEnterFillsNoneAndCopiesTheReceiveTone) {
    ChannelTable t = WithChannels({1});
    t.setCurrent(1, RxTone);
    // With the Enter flag, the typed text is matched to a listed tone ("d023n" to "D023N", "67" to
    // "67.0"), empty becomes the none caption, and a receive tone is copied to the transmit tone.
    EXPECT_TRUE(t.commitTone("d023n", true, Language::Chinese));
    EXPECT_EQ(t.text(1, RxTone), "D023N");
    EXPECT_EQ(t.text(1, TxTone), "D023N");

    t.setCurrent(1, TxTone);
    EXPECT_TRUE(t.commitTone("67", true, Language::Chinese));
    EXPECT_EQ(t.text(1, TxTone), "67.0");
    EXPECT_EQ(t.text(1, RxTone), "D023N"); // the transmit tone never touches the receive tone

    t.setCurrent(1, RxTone);
    EXPECT_TRUE(t.commitTone("", true, Language::Chinese));
    EXPECT_EQ(t.text(1, RxTone), "无");
    EXPECT_EQ(t.text(1, TxTone), "无");
}

TEST(ChannelTable, ToneByLeavingWritesTheTextOnly) {
    ChannelTable t = WithChannels({1});
    t.setCurrent(1, RxTone);
    // Without the Enter flag the text is written as given, even when empty, and nothing is copied.
    EXPECT_TRUE(t.commitTone("D025I", false, Language::Chinese));
    EXPECT_EQ(t.text(1, RxTone), "D025I");
    EXPECT_EQ(t.text(1, TxTone), "无");
    EXPECT_TRUE(t.commitTone("", false, Language::Chinese));
    EXPECT_EQ(t.text(1, RxTone), "");
}

TEST(ChannelTable, ATextThatNamesNoToneLeavesTheCell) {
    ChannelTable t = WithChannels({1});
    t.setCurrent(1, RxTone);
    // An unlisted tone returns false and writes neither tone cell.
    EXPECT_FALSE(t.commitTone("D999N", true, Language::Chinese));
    EXPECT_EQ(t.text(1, RxTone), "无");
    EXPECT_EQ(t.text(1, TxTone), "无");
}

TEST(ChannelTable, GridRoundTripAndNumbers) {
    ChannelTable t = WithChannels({2});
    EXPECT_EQ(t.text(2, Number), "2");
    EXPECT_EQ(t.text(0, RxFreq), "");
    // grid() is indexed from zero, so g[1] is channel 2. load(g, n) fills only the first n rows.
    const ChannelGrid g = t.grid();
    EXPECT_TRUE(g[0].rxFreq.empty());
    EXPECT_EQ(g[1].power, "高功率");
    ChannelTable u;
    u.load(g, 1);
    EXPECT_TRUE(u.rowEmpty(2)); // only the first row was loaded
    u.load(g, 16);
    EXPECT_EQ(u.grid(), g);
    u.clear();
    EXPECT_TRUE(u.rowEmpty(2));
}

} // namespace
} // namespace zr
