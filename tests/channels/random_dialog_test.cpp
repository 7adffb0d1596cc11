// The generator window on the real main window: its defaults in both languages, the three fill
// buttons writing the grid, the start box, and that it never blocks the main window.
#include "channels/random_dialog.h"

#include <deque>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/fake_prompter.h"
#include "app/torv.h"
#include "channels/channel_grid_editor.h"

namespace zr {
namespace {

class FixedRandom : public RandomSource {
public:
    // Every draw returns the same value and reseeding does nothing. So every channel gets the same
    // random result, and the expected rows can be worked out by hand.
    explicit FixedRandom(double r) : r_(r) {}
    double next() override { return r_; }
    void reseed() override {}

private:
    double r_;
};

class DialogTest : public ::testing::Test {
protected:
    test::FakePrompter prompter;
    // The main window takes the fake prompter, so any prompt it would raise lands in
    // prompter.shown instead of waiting for a user.
    TORV w{prompter};
    // Members are built in declaration order, so w exists before this reference into its grid is
    // taken.
    ChannelGridEditor& g = *w.channelGrid();

    // A window on the main window's grid with every draw fixed at r.
    Dialog* open(Language lang, double r = 0.0) {
        // The main window is the Qt parent and deletes the dialog along with itself. The dialog
        // takes ownership of the random source.
        auto* d = new Dialog(g, lang, std::make_unique<FixedRandom>(r), &w);
        d->show();
        return d;
    }
    QStringList row(int r) const {
        QStringList cells;
        // Columns 1 to 7 are receive and transmit frequency, the two tone columns, power and the
        // two signalling columns.
        for (int c = 1; c <= 7; ++c) cells << g.text(r, c);
        return cells;
    }
    static void pick(QComboBox* box, const QString& text) {
        // findText gives -1 for text that is not an entry. The assertion ends only this helper,
        // not the calling test.
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
};

TEST_F(DialogTest, OpensWithItsDefaultsInTheMainWindowsLanguage) {
    struct Expected {
        Language lang;
        const char* title;
        const char* label2;
        const char* button;
        const char* mode;
        const char* power;
        const char* none;
    };
    for (const Expected& e : {Expected{Language::Chinese, "批量编辑信道", "亚 音 频：", "递增频率", "无亚音", "高功率", "无"},
                              Expected{Language::English, "Batch editing channel", "DEC/ENC:", "Increase Frequency",
                                       "All None", "High", "None"}}) {
        // Text1 opens with four decimals, Combo1[5] holds 251 entries ending at D754I, and
        // Combo1[4] is editable so any step can be typed.
        Dialog* d = open(e.lang);
        EXPECT_EQ(d->windowTitle(), e.title);
        EXPECT_EQ(d->Label[1]->text(), e.label2);
        EXPECT_EQ(d->OKButton->text(), e.button);
        EXPECT_EQ(d->Text1->text(), "410.0250");
        EXPECT_EQ(d->Combo1[0]->currentText(), e.mode);
        EXPECT_EQ(d->Combo1[0]->count(), 9);
        EXPECT_EQ(d->Combo1[1]->currentText(), e.power);
        EXPECT_EQ(d->Combo1[1]->count(), 3);
        EXPECT_EQ(d->Combo1[2]->currentText(), e.none);
        EXPECT_EQ(d->Combo1[3]->itemText(3), "03");
        EXPECT_EQ(d->Combo1[4]->currentText(), "0.0250");
        EXPECT_TRUE(d->Combo1[4]->isEditable());
        EXPECT_EQ(d->Combo1[5]->currentText(), e.none);
        EXPECT_EQ(d->Combo1[5]->count(), 251);
        EXPECT_EQ(d->Combo1[5]->itemText(250), "D754I");
        d->close();
    }
}

TEST_F(DialogTest, IncreaseFrequencyFillsAllSixteenChannels) {
    Dialog* d = open(Language::Chinese);
    // With start 410.025 and step 0.1, channel n gets 410.025 + (n - 1) × 0.1, so channel 16 is
    // 411.525. The fill raises no prompt.
    d->Text1->setText("410.025");
    pick(d->Combo1[4], "0.1000");
    pick(d->Combo1[0], "统一自定义亚音");
    pick(d->Combo1[5], "D047N");
    pick(d->Combo1[1], "低功率");
    pick(d->Combo1[3], "02");
    d->OKButton->click();
    EXPECT_EQ(row(1), (QStringList{"410.02500", "410.02500", "D047N", "D047N", "低功率", "无", "02"}));
    EXPECT_EQ(row(2).first(), "410.12500");
    EXPECT_EQ(row(16), (QStringList{"411.52500", "411.52500", "D047N", "D047N", "低功率", "无", "02"}));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DialogTest, RandomFrequencyWithAStepOfZeroStillFillsTheAttributes) {
    g.setText(2, 1, "145.00000"); // an existing channel keeps its frequencies
    g.setText(2, 2, "145.50000");
    w.English->trigger();
    Dialog* d = open(Language::English, 0.5);
    // A step of 0 writes no frequency, so row 1 stays empty and row 2 keeps its two values. Tones
    // and the other attributes are still written.
    d->Combo1[4]->setEditText("0");
    pick(d->Combo1[0], "D023N Increase");
    d->RondomFrequ->click();
    EXPECT_EQ(row(1), (QStringList{"", "", "D051N", "D051N", "High", "None", "None"}));
    EXPECT_EQ(row(2), (QStringList{"145.00000", "145.50000", "D053N", "D053N", "High", "None", "None"}));

    // Every channel draws 0.5 for both parts, so all sixteen rows get the same frequency, receive
    // and transmit alike.
    d->Combo1[4]->setEditText("0.0250");
    d->RondomFrequ->click();
    EXPECT_EQ(row(1).first(), "424.52500"); // 410.025 + 14 MHz + 20 steps
    EXPECT_EQ(row(16).mid(0, 2), (QStringList{"424.52500", "424.52500"}));
}

TEST_F(DialogTest, RandomDecEncTouchesOnlyTheToneColumns) {
    g.setText(1, 1, "146.52000");
    g.setText(1, 5, "中功率");
    Dialog* d = open(Language::Chinese, 0.999999);
    pick(d->Combo1[0], "全部D023N"); // ignored by this button
    // This button draws only CTCSS tones, whatever the mode box holds, and writes only columns 3
    // and 4. Here 0.999999 lands on 250.3.
    d->RondomDQT->click();
    EXPECT_EQ(row(1), (QStringList{"146.52000", "", "250.3", "250.3", "中功率", "", ""}));
    // Rows without a channel receive tones but stay without one.
    EXPECT_EQ(row(9), (QStringList{"", "", "250.3", "250.3", "", "", ""}));
    // Tone columns alone do not make a row count as a channel.
    EXPECT_TRUE(g.table().rowEmpty(9));
}

TEST_F(DialogTest, TheStartBoxTakesNumbersAndSettlesWhenLeft) {
    Dialog* d = open(Language::Chinese);
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->Text1->setFocus();
    d->Text1->clear();
    // Letters, minus and comma are dropped as they are typed, leaving only digits and the point.
    QTest::keyClicks(d->Text1, "2a5-0,x");
    EXPECT_EQ(d->Text1->text(), "250");
    QTest::keyClick(d->Text1, Qt::Key_Backspace);
    EXPECT_EQ(d->Text1->text(), "25");
    d->Text1->setText("250");
    d->Combo1[0]->setFocus(); // leaving the box
    // When the box loses focus, 250 lies between the generator's bands and settles at 180.00000.
    EXPECT_EQ(d->Text1->text(), "180.00000");

    d->Text1->setFocus();
    d->Text1->setText("");
    QTest::keyClick(d->Text1, Qt::Key_Return); // Enter settles it too, and starts no fill
    // An empty box settles to the default start, now with five decimals.
    EXPECT_EQ(d->Text1->text(), "410.02500");
    EXPECT_TRUE(g.table().rowEmpty(1));
    EXPECT_TRUE(d->isVisible());

    QTest::mouseClick(d->Text1, Qt::LeftButton);
    // A click selects the whole text, so the next typing replaces it.
    EXPECT_EQ(d->Text1->selectedText(), "410.02500");
}

// The step box keeps what is typed: "0.02" means 20 kHz, not the list's 0.0250.
TEST_F(DialogTest, TheStepBoxKeepsWhatIsTyped) {
    Dialog* d = open(Language::English);
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    for (const char* typed : {"0.02", "0", "0.1", "1"}) {
        // Each value is typed over the selected text and Tab moves the focus on. The box must
        // neither snap the value to a list entry nor keep the focus.
        d->Combo1[4]->setFocus();
        d->Combo1[4]->lineEdit()->selectAll();
        QTest::keyClicks(d->Combo1[4], typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), d->Combo1[4]->lineEdit()) << typed;
        EXPECT_EQ(d->Combo1[4]->currentText(), typed);
    }
    d->Combo1[4]->setEditText("0.02");
    d->OKButton->click();
    // Channel 2 is 410.025 + 0.02 = 410.045, and channel 16 is 410.025 + 15 × 0.02 = 410.325.
    EXPECT_EQ(g.text(2, 1), "410.04500");
    EXPECT_EQ(g.text(16, 1), "410.32500");
}

TEST_F(DialogTest, AnEditorLeftOpenOverTheGridDoesNotWriteOverTheFill) {
    // When the fill runs, the grid's cell editor holds an uncommitted 145 in row 3. The fill
    // closes that editor. Focusing the grid again must not commit the stale text over 410.07500,
    // which is the start plus two 0.025 steps.
    w.SSTab1->setCurrentIndex(1);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    g.setCurrentCell(3, 1);
    g.ShowCellEditor();
    QTest::keyClicks(g.FrequencyTxt, "145");
    ASSERT_NE(g.openEditor(), nullptr);

    Dialog* d = open(Language::Chinese);
    d->OKButton->click();
    EXPECT_EQ(g.openEditor(), nullptr);
    EXPECT_EQ(g.text(3, 1), "410.07500");
    w.activateWindow();
    g.MSFlexGrid1->setFocus();
    EXPECT_EQ(g.text(3, 1), "410.07500");
}

TEST_F(DialogTest, KeepsTheLanguageItOpenedInButFillsTheGridInTheGridsLanguage) {
    Dialog* d = open(Language::Chinese);
    // The dialog's own texts stay Chinese after the main window turns English, so its boxes are
    // picked by Chinese text. The grid still receives English None and Middle.
    w.English->trigger();
    EXPECT_EQ(d->OKButton->text(), "递增频率");
    pick(d->Combo1[1], "中功率");
    pick(d->Combo1[2], "01");
    d->OKButton->click();
    EXPECT_EQ(row(1), (QStringList{"410.02500", "410.02500", "None", "None", "Middle", "01", "None"}));
}

// Beside the main window where the screen has room, never off the screen.
TEST(DialogPlace, BesideTheMainWindow) {
    // In each case the window sits 8 pixels past the owner, so 100 + 900 + 8 = 1008 on the right
    // and 1000 - 8 - 400 = 592 on the left. When 900 + 300 would pass 1080, the top becomes 1080 -
    // 300 = 780. With no room on either side it goes to 1920 - 400 = 1520.
    const QRect screen(0, 0, 1920, 1080);
    struct Case { QRect owner; QSize size; QPoint at; } cases[] = {
        {{100, 50, 900, 700}, {400, 300}, {1008, 50}},   // to the right
        {{1000, 50, 900, 700}, {400, 300}, {592, 50}},   // no room right: to the left
        {{200, 900, 900, 700}, {400, 300}, {1108, 780}}, // top held so the bottom stays on the screen
        {{0, 0, 1800, 1000}, {400, 300}, {1520, 0}},     // no room either side: at the edge with more room
        {{0, 0, 800, 600}, {2000, 1200}, {0, 0}},         // larger than the screen: its top left corner shows
    };
    for (const auto& c : cases) EXPECT_EQ(PlaceBeside(c.owner, c.size, screen), c.at) << c.owner.x();
}

TEST_F(DialogTest, TheMainWindowOpensItWithoutBlockingAndOnlyOnce) {
    w.show();
    w.English->trigger();
    w.RandomFreCommand->click();
    // The window is held in w.dialogWindow, a pointer that turns null once the dialog is deleted.
    // A second click must not build a second window.
    auto* d = qobject_cast<Dialog*>(w.dialogWindow.data());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(d->windowTitle(), "Batch editing channel");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    w.RandomFreCommand->click();
    EXPECT_EQ(w.dialogWindow.data(), d); // the open window comes forward

    d->OKButton->click();
    EXPECT_EQ(g.text(1, 5), "High");
    d->CancelButton->click();
    // Deletion arrives as a posted deferred-delete event, and delivering it here lets the pointer
    // turn null without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.dialogWindow.isNull()); // closed and gone: the next opening starts afresh
    // Cancel does not undo a fill that was already written.
    EXPECT_EQ(g.text(1, 1), "410.02500");
}

} // namespace
} // namespace zr
