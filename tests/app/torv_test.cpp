// The main window as a dealer meets it: start-up, New, decoding and encoding the memory image.
#include "app/torv.h"
#include "serial/port_choice.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "channels/channel_grid_editor.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "settings/settings_panel.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;

// Each test builds a fresh FakePrompter and a TORV window on it. The prompter is declared first
// because the window holds it from construction on. s and g are references into the window's own
// panels, so they stay valid only while w lives.
class TorvTest : public ::testing::Test {
protected:
    FakePrompter prompter;
    TORV w{prompter};
    SettingsPanel& s = *w.settingsPanel();
    ChannelGridEditor& g = *w.channelGrid();

    // Only rows 1 to 16 and columns 1 to 7 are checked. Row 0 holds the column headers and column
    // 0 holds the row numbers, as the start-up test shows with text(0, 1) and text(16, 0), so
    // neither counts as content.
    bool gridEmpty() const {
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 7; ++c)
                if (!g.text(r, c).isEmpty()) return false;
        return true;
    }
    // Turns the window's hex memory text into bytes so tests can compare the image byte by byte.
    // The optional result is dereferenced directly, so callers use it only after a successful
    // decode or encode.
    std::vector<uint8_t> memoryBytes() const { return *HexToBytes(w.memoryText().toStdString()); }
};

// At start-up the memory text already holds the default image, but it is not decoded into the
// editors. The grid, serial number and version stay blank while the settings sit at their preset
// choices.
TEST_F(TorvTest, StartsWithTheDefaultImageShownAndAnEmptyChannelList) {
    EXPECT_EQ(w.windowTitle(), "ZR18/ZR420 对讲机编程软件V5.2.16"); // no space before the V
    EXPECT_EQ(w.memoryText().toStdString(), DefaultImage().hex());
    EXPECT_TRUE(gridEmpty());
    EXPECT_EQ(g.text(0, 1), "接收频率");
    EXPECT_EQ(g.text(16, 0), "16");
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.column(), 1);
    EXPECT_EQ(s.SerialNO->text(), "");
    EXPECT_EQ(s.Version->text(), "");
    EXPECT_EQ(s.SerialNOText->text(), "");

    EXPECT_EQ(s.Power[0]->currentText(), "30");
    EXPECT_EQ(s.Power[1]->currentText(), "50");
    EXPECT_EQ(s.Power[2]->currentText(), "80");
    EXPECT_EQ(s.SquelchCombo->currentText(), "4");
    EXPECT_EQ(s.MaxVol->currentText(), "245");
    EXPECT_EQ(s.DevAdj->currentText(), "9");
    EXPECT_EQ(s.Oscillator->currentText(), "88");
    EXPECT_EQ(s.TOT->currentText(), "60");
    EXPECT_EQ(s.SysDev->currentText(), "  5KHz");
    EXPECT_EQ(s.PLDev->currentIndex(), 1);
    EXPECT_EQ(s.MicGain->currentText(), " 0db");
    EXPECT_EQ(s.Tones->currentText(), "开启");
    EXPECT_EQ(s.Lights->currentText(), "开启");
    EXPECT_EQ(s.LowBat->currentText(), "开启");
    EXPECT_EQ(s.PowerSave->currentText(), "关闭");
    EXPECT_EQ(s.VOX->currentText(), "关闭");
    // Each setting combo has a scroll bar that must show the same number. For example, Power[0]
    // reads "30", so its bar's value is 30. On a mismatch the combo's objectName names the pair.
    const std::pair<QComboBox*, QScrollBar*> pairs[] = {
        {s.Power[0], s.PowerHScroll[0]}, {s.Power[1], s.PowerHScroll[1]}, {s.Power[2], s.PowerHScroll[2]},
        {s.SquelchCombo, s.SquelchHScroll}, {s.MaxVol, s.MaxVolHScroll}, {s.DevAdj, s.DevAdjHScroll},
        {s.Oscillator, s.OscHScroll}};
    for (auto [combo, scroll] : pairs) EXPECT_EQ(combo->currentText().toInt(), scroll->value()) << combo->objectName().toStdString();

    EXPECT_EQ(w.Model->currentText(), "ZR18");
    // The port list is COM1 ... COM20 only on Windows; elsewhere the devices found beside the start-up.
    EXPECT_EQ(w.Com->count(), int(FixedPortEntries().size()));
    EXPECT_TRUE(w.Chinese->isChecked());
    EXPECT_FALSE(w.English->isChecked());
    EXPECT_EQ(w.File->title(), "文件File");
    EXPECT_EQ(w.About->text(), "关于我们");
    EXPECT_EQ(w.CmdExit->text(), "退出软件");
    EXPECT_EQ(w.SSTab1->tabText(1), "信道信息");
    // The casts give the braced list a single element type, QWidget*, so one loop can check every
    // widget that starts hidden.
    for (QWidget* hidden : {static_cast<QWidget*>(w.Recovery), static_cast<QWidget*>(s.SerialNOText),
                            static_cast<QWidget*>(s.ModifyCheck), static_cast<QWidget*>(w.DevPasswordBox),
                            static_cast<QWidget*>(w.DevPasswordLabel), static_cast<QWidget*>(w.Memory),
                            static_cast<QWidget*>(w.HLoad)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_TRUE(prompter.shown.empty());
}

// Decoding the default image fills the editors. Encoding it straight back may change only the
// bytes the loop skips, and byte 125 becomes 0x2A. CheckImage then confirms that every rule of the
// rebuilt image holds.
TEST_F(TorvTest, DecodeShowsTheImageAndEncodingGivesItBackWithTheEncodersMarker) {
    ASSERT_TRUE(w.decodeImage());
    EXPECT_EQ(s.SerialNO->text(), "ZR18000001");
    EXPECT_EQ(s.Version->text(), "23.06");
    EXPECT_EQ(s.SerialNOText->text(), "ZR18000001");
    EXPECT_FALSE(g.table().rowEmpty(16));
    // Captured after decoding but before encoding, so the comparison isolates what encodeImage
    // alone rewrites.
    const std::vector<uint8_t> before = memoryBytes();

    ASSERT_TRUE(w.encodeImage());
    EXPECT_TRUE(prompter.shown.empty());
    const std::vector<uint8_t> after = memoryBytes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[125], 0x2A);
    for (size_t k = 0; k < before.size(); ++k) {
        // the channel head's marker and checksum, and the whole-image checksum
        if (k == 125 || k == 127 || k == 489) continue;
        EXPECT_EQ(after[k], before[k]) << "byte " << k;
    }
    EXPECT_TRUE(CheckImage(w.memoryText().toStdString()).allHold());
}

// New reloads the editors from the last encoded image, not from what is on screen. Power 77,
// squelch 9, TOT 120, Lights, SysDev and PLDev survive it. VOX and PowerSave return to index 0,
// and the serial number, version and grid are cleared.
TEST_F(TorvTest, NewAfterAChangedImageKeepsTheRadiosTrimsAndClearsTheRest) {
    ASSERT_TRUE(w.decodeImage());
    s.PowerHScroll[1]->setValue(77);
    s.SquelchCombo->setCurrentIndex(9);
    s.TOT->setCurrentIndex(120);
    s.Lights->setCurrentIndex(1);
    s.SysDev->setCurrentIndex(0);
    s.PLDev->setCurrentIndex(2);
    s.VOX->setCurrentIndex(1);
    s.PowerSave->setCurrentIndex(3);
    ASSERT_TRUE(w.encodeImage());
    const QString image = w.memoryText();
    s.PowerHScroll[1]->setValue(5); // edits that New throws away
    s.TOT->setCurrentIndex(0);

    // Clean is the New button; clicking it throws away the 5 and the TOT edit typed after the
    // encode.
    w.Clean->click();
    EXPECT_EQ(w.memoryText(), image); // New changes the editors only
    EXPECT_EQ(s.Power[1]->currentText(), "77");
    EXPECT_EQ(s.PowerHScroll[1]->value(), 77);
    EXPECT_EQ(s.SquelchCombo->currentText(), "9");
    EXPECT_EQ(s.TOT->currentText(), "120");
    EXPECT_EQ(s.Lights->currentIndex(), 1);
    EXPECT_EQ(s.SysDev->currentIndex(), 0);
    EXPECT_EQ(s.PLDev->currentText(), "500");
    EXPECT_EQ(s.VOX->currentIndex(), 0);
    EXPECT_EQ(s.PowerSave->currentIndex(), 0);
    EXPECT_EQ(s.SerialNO->text(), "");
    EXPECT_EQ(s.Version->text(), "");
    EXPECT_EQ(s.SerialNOText->text(), "");
    EXPECT_TRUE(gridEmpty());
    EXPECT_TRUE(prompter.shown.empty());
}

// With no model selected (index -1), New still empties the grid and serial number but decodes
// nothing. The unencoded power value of 11 therefore stays, and a later encode succeeds without
// touching the default image text.
TEST_F(TorvTest, WithAnUnknownModelNewResetsTheEditorsButDoesNotDecode) {
    ASSERT_TRUE(w.decodeImage());
    s.PowerHScroll[0]->setValue(11);
    w.Model->setCurrentIndex(-1);
    w.NewData->trigger();
    EXPECT_EQ(s.Power[0]->currentText(), "11");
    EXPECT_TRUE(gridEmpty());
    EXPECT_EQ(s.SerialNO->text(), "");
    EXPECT_TRUE(w.encodeImage()); // nothing to encode; the caller goes on
    EXPECT_EQ(w.memoryText().toStdString(), DefaultImage().hex());
}

// Memory text that is not valid hex is refused by both decode and encode, one prompt each. The
// text, the pending power edit and the grid shown from the earlier decode all stay as they were.
TEST_F(TorvTest, AnInvalidImageIsRefusedWithAMessageAndChangesNothing) {
    ASSERT_TRUE(w.decodeImage());
    s.PowerHScroll[2]->setValue(99);
    const QString bad = "0123ABZZ";
    w.setMemoryText(bad);
    EXPECT_FALSE(w.decodeImage());
    EXPECT_FALSE(w.encodeImage());
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("内存数据无效"));
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Warning);
    EXPECT_EQ(w.memoryText(), bad);
    EXPECT_EQ(s.Power[2]->currentText(), "99");
    EXPECT_EQ(g.text(1, 1), "410.00000"); // the default image's channel 1 stays shown
}

// An empty channel list raises one question with No as the default. No is followed by an
// information box saying the operation was aborted, and the image is not rewritten. Answering Yes
// asks once and yields a channel count of 1.
TEST_F(TorvTest, AnEmptyChannelListAsksOnceWithNoAsDefaultAndNoLeavesTheImage) {
    // The fake prompter answers questions in queue order, one answer per question.
    prompter.answers = {false};
    EXPECT_FALSE(w.encodeImage());
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].kind, FakePrompter::Kind::Question);
    EXPECT_TRUE(prompter.shown[0].defaultNo);
    EXPECT_EQ(prompter.shown[0].title, "提示");
    EXPECT_TRUE(prompter.shown[0].text.startsWith("信道1不能为空！\r\n"));
    EXPECT_EQ(prompter.shown[1].text, "操作已被中止！");
    EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Information);
    EXPECT_EQ(w.memoryText().toStdString(), DefaultImage().hex());

    prompter.clear();
    prompter.answers = {true};
    EXPECT_TRUE(w.encodeImage());
    ASSERT_EQ(prompter.shown.size(), 1u); // Yes once is enough: channel 1 is not asked about again
    EXPECT_EQ(w.sections().channelCount, 1);
}

TEST_F(TorvTest, AGapInTheChannelListIsAskedAboutAndKeepsItsOldRecord) {
    // table() returns a const reference, so the cast is what lets the test commit a frequency into
    // the current cell. Rows 1, 2 and 4 are filled, which leaves row 3 as a gap.
    for (int r : {1, 2, 4}) {
        g.setCurrentCell(r, 1);
        (void)const_cast<ChannelTable&>(g.table()).commitFrequency("146.52", w.language());
    }
    // The cursor goes back to row 1, so the encode is not started from the filled row 4.
    g.setCurrentCell(1, 1);
    prompter.answers = {true};
    EXPECT_TRUE(w.encodeImage());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("信道3不能为空！\r\n若要删除信道请从尾部开始删除！"));
    EXPECT_EQ(g.text(3, 1), "410.00000"); // shown at once: what was filled in
    EXPECT_EQ(w.sections().channelCount, 4);
    ASSERT_TRUE(w.decodeImage());
    EXPECT_EQ(g.text(2, 1), "146.52000");
    EXPECT_EQ(g.text(3, 1), "410.00000"); // the radio's own channel 3
    EXPECT_TRUE(g.table().rowEmpty(5));

    prompter.clear();
    g.setText(3, 1, "");
    prompter.answers = {false};
    EXPECT_FALSE(w.encodeImage()); // the write or save does not go on
    EXPECT_EQ(prompter.texts().back(), "操作已被中止！");
}

// exitApplication is replaced so Exit records its code instead of ending the test process. After
// Exit, close() leaves dialogWindow shown. In the second window, closing hides both the recovery
// window and the signalling detail window.
TEST_F(TorvTest, ExitEndsAtOnceWhileClosingTheWindowClosesTheOthersFirst) {
    int exitCode = -1;
    w.exitApplication = [&](int code) { exitCode = code; };
    QWidget other;
    other.show();
    w.dialogWindow = &other;
    w.CmdExit->click();
    EXPECT_EQ(exitCode, 0);
    w.close();
    EXPECT_TRUE(other.isVisible()); // no unload handlers after Exit

    FakePrompter p2;
    TORV w2(p2);
    QWidget a, b;
    a.show();
    b.show();
    w2.recoveryWindow = &a;
    w2.signallingDetailWindow = &b;
    w2.show();
    w2.close();
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(b.isVisible());
}

// About shows one information box whose text splits on "\r\n" into four lines. Memory_Click is
// expected to select 1024 characters of the memory text.
TEST_F(TorvTest, AboutIsOneInformationBoxAndMemoryClickSelectsTheImage) {
    w.About->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.shown[0].text.split("\r\n").size(), 4);
    w.Memory_Click();
    EXPECT_EQ(w.Memory->textCursor().selectedText().size(), 1024);
}

} // namespace
} // namespace zr
