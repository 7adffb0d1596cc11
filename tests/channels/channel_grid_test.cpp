// The channel grid on the real main window, driven by mouse and keyboard.
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

class GridTest : public ::testing::Test {
protected:
    test::FakePrompter prompter;
    TORV w{prompter};
    ChannelGridEditor& g = *w.channelGrid();

    void SetUp() override {
        w.SSTab1->setCurrentIndex(1);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void click(int row, int column) {
        QTableWidget* t = g.MSFlexGrid1;
        const QRect r = t->visualRect(t->model()->index(row - 1, column));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    QString status() const { return w.StatusText->text(); }
    void type(const QString& text) { QTest::keyClicks(focus(), text); }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Keys typed on the grid itself, each going where the keyboard is at that moment.
    void typeOnGrid(const QString& text) {
        g.MSFlexGrid1->setFocus();
        for (QChar c : text) QTest::keyClicks(focus(), QString(c));
    }
    // The open editor lies over (row, column) and has the keyboard.
    void expectEditorAt(QWidget* editor, int row, int column) {
        EXPECT_EQ(g.openEditor(), editor);
        EXPECT_EQ(focus(), editor);
        EXPECT_EQ(g.row(), row);
        EXPECT_EQ(g.column(), column);
        QTableWidget* t = g.MSFlexGrid1;
        EXPECT_EQ(editor->geometry(), t->visualRect(t->model()->index(row - 1, column)));
    }
    // A channel as typing its receive frequency makes it.
    void addChannel(int row, const QString& mhz) {
        click(row, 1);
        g.FrequencyTxt->setText(mhz);
        key(Qt::Key_Return);
    }
    QStringList rowTexts(int row) const {
        QStringList t;
        for (int c = 1; c <= 7; ++c) t << g.text(row, c);
        return t;
    }
};

TEST_F(GridTest, TypingAFrequencyOnAnEmptyRowMakesANewChannel) {
    click(3, 5); // any column of an empty row opens the receive frequency
    expectEditorAt(g.FrequencyTxt, 3, 1);
    type("1a4,5"); // what is typed stays as typed, and Enter refuses it as it stands
    EXPECT_EQ(g.FrequencyTxt->text(), "1a4,5");
    key(Qt::Key_Return);
    EXPECT_EQ(status(), "“1a4,5”不是频率：请只输入数字和一个小数点（例如 145.025）。该格未改。");
    EXPECT_TRUE(g.table().rowEmpty(3));
    g.FrequencyTxt->clear();
    type("145");
    key(Qt::Key_Return);
    EXPECT_EQ(rowTexts(3), (QStringList{"145.00000", "145.00000", "无", "无", "高功率", "无", "无"}));
    expectEditorAt(g.FrequencyTxt, 3, 2);
    EXPECT_EQ(g.FrequencyTxt->selectedText(), "145.00000");
    EXPECT_TRUE(status().isEmpty());
}

// A typo never becomes another value silently: beyond the bands or not a number it is refused aloud
// (cell unchanged, editor open with the text); moved onto the raster it says what it became.
TEST_F(GridTest, ATypedFrequencyIsTakenMovedOrRefusedAloud) {
    struct Case {
        const char* typed;
        const char* cell; // nullptr: refused, the cell keeps 145.00000
        const char* status;
    };
    const Case cases[] = {
        {"178", "178.00000", ""}, {"520", "520.00000", ""}, {"135.6", "135.60000", ""}, {"146.52", "146.52000", ""},
        {"136.0134", "136.01250", "136.0134 MHz is not on the channel raster: it became 136.01250."},
        {"438.0188", "438.01875", "438.0188 MHz is not on the channel raster: it became 438.01875."},
        {"999", nullptr, "999 MHz is outside the radio's bands (136-180 MHz and 330-550 MHz); the cell is unchanged."},
        {"100", nullptr, "100 MHz is outside the radio's bands (136-180 MHz and 330-550 MHz); the cell is unchanged."},
        {"250", nullptr, "250 MHz is outside the radio's bands (136-180 MHz and 330-550 MHz); the cell is unchanged."},
        {"4x0.5", nullptr, "\"4x0.5\" is not a frequency: type digits and one point (for example 145.025). The cell is unchanged."},
        // Keys that are no part of a number are typed, not dropped: the text is refused as it stands.
        {"-146", nullptr, "\"-146\" is not a frequency: type digits and one point (for example 145.025). The cell is unchanged."},
        {"1 4 6", nullptr, "\"1 4 6\" is not a frequency: type digits and one point (for example 145.025). The cell is unchanged."},
        {"145,5", nullptr, "\"145,5\" is not a frequency: type digits and one point (for example 145.025). The cell is unchanged."},
        {"1e3", nullptr, "\"1e3\" is not a frequency: type digits and one point (for example 145.025). The cell is unchanged."},
    };
    w.applyCaptions(Language::English);
    addChannel(1, "145");
    for (const Case& c : cases) {
        click(1, 1);
        g.FrequencyTxt->clear();
        type(c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(status(), c.status) << c.typed;
        if (c.cell) {
            EXPECT_EQ(g.text(1, 1), c.cell) << c.typed;
            expectEditorAt(g.FrequencyTxt, 1, 2);
        } else {
            EXPECT_EQ(g.text(1, 1), "145.00000") << c.typed;
            expectEditorAt(g.FrequencyTxt, 1, 1);
            EXPECT_EQ(g.FrequencyTxt->text(), c.typed);
        }
        key(Qt::Key_Escape);
        g.setText(1, 1, "145.00000");
    }
    // A refused value on an empty row makes no channel, by Enter or by the arrows.
    click(5, 1);
    type("999");
    key(Qt::Key_Down);
    EXPECT_TRUE(g.table().rowEmpty(5));
    expectEditorAt(g.FrequencyTxt, 5, 1);
}

TEST_F(GridTest, EnterWalksTheChannelAndWrapsFromChannel16ToChannel1) {
    addChannel(1, "145");
    addChannel(16, "146");
    click(16, 1);
    for (int c = 2; c <= 7; ++c) {
        key(Qt::Key_Return);
        ASSERT_EQ(g.column(), c);
        ASSERT_EQ(g.row(), 16);
    }
    key(Qt::Key_Return);
    expectEditorAt(g.FrequencyTxt, 1, 1);
    // Leaving each editor by Enter wrote each cell back unchanged, never into the next cell.
    EXPECT_EQ(rowTexts(16), (QStringList{"146.00000", "146.00000", "无", "无", "高功率", "无", "无"}));
}

TEST_F(GridTest, UpAndDownCommitAndWrapToColumnOne) {
    addChannel(1, "145");
    addChannel(16, "146");
    click(16, 2);
    g.FrequencyTxt->setText("147.5");
    key(Qt::Key_Down);
    EXPECT_EQ(g.text(16, 2), "147.50000");
    expectEditorAt(g.FrequencyTxt, 1, 1);
    key(Qt::Key_Up);
    expectEditorAt(g.FrequencyTxt, 16, 1);
    EXPECT_EQ(g.text(1, 1), "145.00000");
}

TEST_F(GridTest, ClearingTheReceiveFrequencyDeletesTheChannel) {
    for (int r : {1, 2, 3, 16}) addChannel(r, "145");
    click(2, 1);
    g.FrequencyTxt->clear();
    key(Qt::Key_Return);
    EXPECT_EQ(rowTexts(2), QStringList(7, QString()));
    expectEditorAt(g.FrequencyTxt, 3, 1);

    click(16, 1);
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_TRUE(g.table().rowEmpty(16));
    expectEditorAt(g.FrequencyTxt, 1, 1);

    // An empty transmit frequency is not a deletion.
    click(3, 2);
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(3, 2), "");
    EXPECT_EQ(g.text(3, 5), "高功率");
}

TEST_F(GridTest, EnterWithAnEmptyEditorOnAnEmptyRowMovesDown) {
    click(5, 1);
    key(Qt::Key_Return);
    expectEditorAt(g.FrequencyTxt, 6, 1);
    EXPECT_TRUE(g.table().rowEmpty(5));
}

TEST_F(GridTest, ToneEditorFiltersKeysFollowsReceiveToneAndFillsNone) {
    addChannel(1, "145");
    click(1, 3);
    expectEditorAt(g.DQTCombox, 1, 3);
    key(Qt::Key_Backspace);
    type("dx023n");
    EXPECT_EQ(g.DQTCombox->currentText(), "D023N");
    EXPECT_TRUE(g.DQTCombox->completer()->popup()->isVisible()); // the list drops down while typing
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(1, 3), "D023N");
    EXPECT_EQ(g.text(1, 4), "D023N");
    expectEditorAt(g.DQTCombox, 1, 4);
    EXPECT_FALSE(g.DQTCombox->completer()->popup()->isVisible());

    type("67");
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(1, 4), "67.0");
    EXPECT_EQ(g.text(1, 3), "D023N"); // the transmit tone leaves the receive tone alone
    expectEditorAt(g.PowerCombo, 1, 5);

    click(1, 3);
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(1, 3), "无");
    EXPECT_EQ(g.text(1, 4), "无");
}

// A tone the list lacks is not taken, and the dealer is told why; the editor keeps the text selected.
TEST_F(GridTest, AToneNotInTheListIsRefusedAloud) {
    addChannel(1, "145");
    for (Language lang : {Language::Chinese, Language::English}) {
        w.applyCaptions(lang);
        for (const char* typed : {"D999N", "1 0"}) {
            click(1, 3);
            expectEditorAt(g.DQTCombox, 1, 3);
            g.DQTCombox->setEditText(typed);
            key(Qt::Key_Return);
            expectEditorAt(g.DQTCombox, 1, 3);
            EXPECT_EQ(g.DQTCombox->currentText(), typed);
            EXPECT_EQ(g.DQTCombox->lineEdit()->selectedText(), typed);
            EXPECT_EQ(g.text(1, 3), lang == Language::Chinese ? "无" : "None");
            const QString expected = lang == Language::Chinese
                ? QString("\"%1\"不在亚音列表中，该格未改。请从列表中选择，或按 Esc 取消。").arg(typed)
                : QString("\"%1\" is not in the tone list; the cell is unchanged. Pick a tone from the list, or press Esc.").arg(typed);
            EXPECT_EQ(status(), expected);
            key(Qt::Key_Escape);
            EXPECT_TRUE(status().isEmpty());
        }
    }
    // A tone taken clears the line.
    click(1, 3);
    g.DQTCombox->setEditText("D023N");
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(1, 3), "D023N");
    EXPECT_TRUE(status().isEmpty());
}

// Digits typed into a signalling cell choose the entry they name; a number the radio has no entry for is
// refused aloud and the cell keeps what it held (the list's own search took "04" for 02, and "1" for nothing).
TEST_F(GridTest, DigitsInASignallingCellChooseTheirEntryOrAreRefusedAloud) {
    w.applyCaptions(Language::English);
    addChannel(1, "145");
    const struct {
        const char* before;
        const char* typed;
        const char* after;
        bool refused;
    } cases[] = {
        {"None", "1", "01", false}, {"None", "03", "03", false}, {"02", "00", "None", false},
        {"01", "04", "01", true},   {"None", "9", "None", true},  {"03", "12", "03", true},
    };
    for (const auto& c : cases)
        for (int column : {6, 7}) {
            g.setText(1, column, c.before);
            click(1, column);
            type(c.typed);
            EXPECT_EQ(status().isEmpty(), !c.refused) << c.typed << " " << status().toStdString();
            if (c.refused) EXPECT_TRUE(status().startsWith(QStringLiteral("\"%1\" is no signalling entry").arg(c.typed)));
            key(Qt::Key_Return);
            EXPECT_EQ(g.text(1, column), c.after) << c.before << " + " << c.typed;
            key(Qt::Key_Escape);
            QTest::qWait(QApplication::keyboardInputInterval() + 50); // the next case types afresh
        }
}

TEST_F(GridTest, ListEditorsTakeTheChosenEntry) {
    addChannel(1, "145");
    click(1, 5);
    expectEditorAt(g.PowerCombo, 1, 5);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(1, 5), "低功率");
    expectEditorAt(g.RxSigCombox, 1, 6);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(1, 6), "01");
    expectEditorAt(g.TxSigCombox, 1, 7);
}

TEST_F(GridTest, EscapeWritesNothingAndLeavingForAnotherControlCommits) {
    addChannel(1, "145");
    click(1, 1);
    g.FrequencyTxt->setText("150");
    key(Qt::Key_Escape);
    EXPECT_EQ(g.openEditor(), nullptr);
    EXPECT_EQ(g.text(1, 1), "145.00000");
    EXPECT_EQ(focus(), g.MSFlexGrid1);

    click(1, 2);
    g.FrequencyTxt->setText("151.0031");
    w.Model->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(g.text(1, 2), "151.00000");
    EXPECT_EQ(g.text(1, 1), "145.00000");
    EXPECT_EQ(g.openEditor(), nullptr);

    // Clicking another cell commits the open editor to its own cell first.
    click(1, 3);
    g.DQTCombox->setEditText("D025I");
    click(1, 1);
    EXPECT_EQ(g.text(1, 3), "D025I");
    EXPECT_EQ(g.text(1, 4), "无"); // leaving does not copy to the transmit tone
    expectEditorAt(g.FrequencyTxt, 1, 1);
}

TEST_F(GridTest, EnterOnTheGridOpensTheEditorAndEscapeParksIt) {
    addChannel(2, "145");
    g.MSFlexGrid1->setFocus();
    g.setCurrentCell(2, 5);
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Return);
    expectEditorAt(g.PowerCombo, 2, 5);
    g.MSFlexGrid1->setFocus();
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_EQ(g.openEditor(), nullptr);
    // On an empty row only the receive frequency can start a channel.
    g.setCurrentCell(4, 6);
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Return);
    expectEditorAt(g.FrequencyTxt, 4, 1);
}

// As in any table program: a key typed on a selected cell opens its editor with that key.
TEST_F(GridTest, TypingOnASelectedCellStartsEditingWithThatKey) {
    struct Case {
        int row, column;   // the selected cell (row 3 holds a channel, row 9 is empty)
        const char* keys;
        const char* editor; // its object name
        int editRow, editColumn;
        const char* editorText;
    };
    const Case cases[] = {
        {3, 1, "146.5", "FrequencyTxt", 3, 1, "146.5"},
        {3, 2, "4", "FrequencyTxt", 3, 2, "4"},
        {3, 3, "d02", "DQTCombox", 3, 3, "D02"},
        {3, 5, "l", "PowerCombo", 3, 5, "Low"},
        {9, 6, "4", "FrequencyTxt", 9, 1, "4"}, // an empty row starts at its receive frequency
    };
    w.applyCaptions(Language::English);
    addChannel(3, "145");
    for (const Case& c : cases) {
        key(Qt::Key_Escape);
        g.setCurrentCell(c.row, c.column);
        typeOnGrid(c.keys);
        expectEditorAt(g.findChild<QWidget*>(c.editor), c.editRow, c.editColumn);
        const QString text = c.column == 5 ? g.PowerCombo->currentText()
                             : c.column >= 3 && c.row == 3 ? g.DQTCombox->currentText()
                                                         : g.FrequencyTxt->text();
        EXPECT_EQ(text, c.editorText) << c.keys;
    }
    key(Qt::Key_Escape);
    g.setCurrentCell(3, 1);
    typeOnGrid("147");
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(3, 1), "147.00000");
}

// Ctrl+Z with an editor open takes back its typing; with none left, the last step.
TEST_F(GridTest, CtrlZUndoesTheEditorsTypingThenTheLastStep) {
    addChannel(1, "145");
    addChannel(2, "146");
    for (QWidget* editor : {static_cast<QWidget*>(g.FrequencyTxt), static_cast<QWidget*>(g.DQTCombox)}) {
        click(1, editor == g.FrequencyTxt ? 1 : 3);
        type(editor == g.FrequencyTxt ? "150" : "67");
        QTest::keyClick(focus(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(g.openEditor(), editor);
        EXPECT_EQ(editor == g.FrequencyTxt ? g.FrequencyTxt->text() : g.DQTCombox->currentText(),
                  editor == g.FrequencyTxt ? "145.00000" : "无");
        key(Qt::Key_Escape);
    }
    click(1, 1);
    QTest::keyClick(focus(), Qt::Key_Z, Qt::ControlModifier); // nothing typed: the last step goes
    EXPECT_EQ(g.openEditor(), nullptr);
    EXPECT_TRUE(g.table().rowEmpty(2));
    EXPECT_EQ(g.text(1, 1), "145.00000");
    click(1, 5); // a list editor has no typing of its own
    QTest::keyClick(focus(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(g.table().rowEmpty(1));
}

TEST_F(GridTest, AValueStillBeingTypedIsEncoded) {
    addChannel(1, "145");
    click(1, 1);
    g.FrequencyTxt->setText("146.52");
    ASSERT_TRUE(w.encodeImage());
    ASSERT_TRUE(w.decodeImage());
    EXPECT_EQ(g.text(1, 1), "146.52000");
}

} // namespace
} // namespace zr
