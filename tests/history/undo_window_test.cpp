// Undo and redo in the main window: every kind of change goes back to the exact image, section copies
// and editors before it, and forward again; the Edit menu says what it undoes in both languages.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "app/torv_link.h"
#include "channels/channel_grid_editor.h"
#include "channels/random_dialog.h"
#include "csv/channel_clipboard.h"
#include "csv/channel_csv.h"
#include "csv/channel_list_commands.h"
#include "files/files_test_env.h"
#include "files/image_file_io.h"
#include "history/undo_history.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "link/link_messages.h"
#include "settings/settings_panel.h"
#include "signalling/sig_setting_window.h"
#include "sim/sim_thread.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;

// The three-channel fixture file that most cases open first. ZR_FIXTURES supplies its directory.
const QString kThreeChannels = QStringLiteral(ZR_FIXTURES "/three_channels.Pex");

// Returns the 512 bytes a simulated radio serves. A load failure throws instead of returning, so a
// missing fixture ends the test rather than simulating some other radio.
std::array<uint8_t, 512> RadioWith(const char* fixture) {
    const auto load = LoadImageFile(QStringLiteral(ZR_FIXTURES "/") + fixture);
    if (!load) throw std::runtime_error("fixture");
    return load->bytes;
}

// Members initialise in declaration order: the prompter before the window that takes it, and the
// window before the references into its grid editor, settings panel and undo history.
class UndoTest : public ::testing::Test {
public: // the cases of the table reach the window through the fixture
    FilesTestEnv env;
    FakePrompter prompter;
    TORV w{prompter};
    ChannelGridEditor& g = *w.channelGrid();
    SettingsPanel& s = *w.settingsPanel();
    UndoHistory& h = *w.undoHistory();
    // Holds the CSV a case writes. QTemporaryDir removes it when the fixture is destroyed.
    QTemporaryDir dir;

    // The editors take keys only in a window that is shown.
    void SetUp() override {
        w.show();
        // Ending SetUp with an ASSERT skips the test body if the window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // The three-channel fixture on screen, as the start of most cases.
    void openFixture() {
        // The fake prompter answers the open dialog with the fixture path. It is cleared once the
        // open is done, so nothing from the open carries into what a case checks afterwards.
        prompter.openName = kThreeChannels;
        w.Open1->click();
        prompter.clear();
    }
    // Row r shows channel r and column 1 holds a frequency: typing into row 2 is named "channel
    // 2". Return commits the text, and empty text deletes the row.
    void typeIntoCell(int row, int column, const QString& text) {
        g.setCurrentCell(row, column);
        g.ShowCellEditor();
        g.FrequencyTxt->setText(text);
        QTest::keyClick(g.FrequencyTxt, Qt::Key_Return);
    }
    // Dereferenced without a check, so the window must own exactly such a child for the CSV and
    // paste cases.
    ChannelListCommands& listCommands() { return *w.findChild<ChannelListCommands*>(); }
    // The state as the user sees and the radio would get it.
    void expectState(const EditState& want, const char* when) {
        const EditState now = w.editState();
        EXPECT_EQ(now.memory, want.memory) << when;
        EXPECT_TRUE(now.sections == want.sections) << when;
        // Both grids are converted to Chinese before comparing, so the language on screen never
        // makes two states differ. SameState then covers the rest of the state.
        EXPECT_TRUE(GridIn(now.grid, Language::Chinese) == GridIn(want.grid, Language::Chinese)) << when;
        EXPECT_TRUE(SameState(now, want)) << when;
    }
};

TEST_F(UndoTest, EveryKindOfChangeIsOneStepBackAndForth) {
    struct Case {
        const char* name;
        bool openFirst;
        std::function<void(UndoTest&)> change;
        QString undoText;
    };
    const std::vector<Case> cases = {
        {"cell edit", true, [](UndoTest& t) { t.typeIntoCell(2, 1, "145.5"); }, "撤销 修改 信道 2"},
        {"new channel", true, [](UndoTest& t) { t.typeIntoCell(4, 1, "438.0188"); }, "撤销 新增 信道 4"},
        {"row delete", true, [](UndoTest& t) { t.typeIntoCell(3, 1, ""); }, "撤销 删除 信道 3"},
        {"paste", true,
         [](UndoTest& t) {
             // Three copied rows plus one typed tab-separated row give the four channels the step
             // names. They are pasted starting at row 2.
             QGuiApplication::clipboard()->setText(QString::fromStdString(CopyChannelRows(t.g.grid(), 1, 3)) +
                                                   "145.00000\t145.00000\t无\t无\t低功率\t无\t无\n");
             t.g.setCurrentCell(2, 1);
             t.listCommands().PasteRows_Click();
         },
         "撤销 粘贴 4 个信道"},
        {"generator fill", true,
         [](UndoTest& t) {
             Dialog d(t.g, Language::Chinese);
             // A generator dialog built on the grid fills 16 channels, as the expected name shows.
             d.OKButton_Click();
         },
         "撤销 生成 16 个信道"},
        {"random tones", true,
         [](UndoTest& t) {
             Dialog d(t.g, Language::Chinese);
             d.RondomDQT_Click();
         },
         "撤销 随机亚音 16 个信道"},
        {"CSV import", true,
         [](UndoTest& t) {
             // A two-row grid, whose second row has an empty second frequency, is exported as
             // Chinese CSV with the current settings. It is written to the temp dir and imported
             // through the prompter's open name.
             ChannelGrid grid{};
             grid[0] = {"146.52000", "146.52000", "D023N", "D023N", "中功率", "无", "无"};
             grid[1] = {"147.00000", "", "无", "无", "低功率", "01", "无"};
             const QString path = t.dir.filePath("two.csv");
             QFile f(path);
             // An ASSERT inside the lambda returns only from the lambda. A failed open then shows
             // up as ASSERT_FALSE(SameState) in the loop.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray::fromStdString(ExportChannelsCsv(grid, t.s.settings(), Language::Chinese).text));
             f.close();
             t.prompter.openName = path;
             t.listCommands().ImportCsv_Click();
         },
         "撤销 导入 2 个信道"},
        {"New", true, [](UndoTest& t) { t.w.Clean->click(); }, "撤销 新建"},
        {"open", false, [](UndoTest& t) { t.openFixture(); }, "撤销 打开 three_channels.Pex"},
        {"read", false,
         [](UndoTest& t) {
             SimThread sim(RadioWith("three_channels.Pex"), {}, false);
             t.w.setPort(sim.path());
             t.w.Read->click();
             // The read runs against the simulated port. The case waits up to 30 s for the
             // prompter's first message, which must be the read-success text alone.
             ASSERT_TRUE(QTest::qWaitFor([&] { return !t.prompter.shown.empty(); }, 30000));
             EXPECT_EQ(t.prompter.texts(), QStringList{"读频成功！"});
         },
         "撤销 读频"},
        {"setting", true, [](UndoTest& t) { QTest::keyClick(t.s.SquelchCombo, Qt::Key_Down); }, "撤销 修改 静噪等级"},
        {"trim scroll bar", true, [](UndoTest& t) { QTest::keyClick(t.s.OscHScroll, Qt::Key_Right); QTest::qWait(0); },
         "撤销 修改 振荡器调整"},
        {"signalling", true,
         [](UndoTest& t) {
             // Opens the signalling list, toggles the enable box of entry 1, and confirms with OK,
             // which must store one step.
             t.w.Signal1->click();
             auto* list = static_cast<SigSetting*>(t.w.signallingListWindow.data());
             list->SigEnabled[1]->click();
             list->OKButton_Click();
         },
         "撤销 信令设置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answering yes to every prompt keeps Clean from stopping on a question.
        prompter.defaultAnswer = true;
        w.Clean->click();
        if (c.openFirst) openFixture();
        // The stack is cleared and rebaselined after the setup, so the case's own change must be
        // the single step counted below.
        h.stack()->clear();
        h.rebaseline();
        const EditState before = w.editState();
        c.change(*this);
        const EditState after = w.editState();
        // These ASSERTs end the whole test, not only the current case, because the cases share one
        // test body.
        ASSERT_FALSE(SameState(before, after));
        ASSERT_EQ(h.stack()->count(), 1);
        EXPECT_EQ(h.undoAction()->text(), c.undoText);
        EXPECT_TRUE(h.undoAction()->isEnabled());

        // Undo, redo, then undo again. This shows that a step which has been redone still returns
        // to exactly the earlier state. The redo text is the undo text with 撤销 replaced by 重做.
        h.undoAction()->trigger();
        expectState(before, "after undo");
        EXPECT_EQ(h.redoAction()->text(), QString(c.undoText).replace("撤销", "重做"));
        h.redoAction()->trigger();
        expectState(after, "after redo");
        h.undoAction()->trigger();
        expectState(before, "after a second undo");
    }
}

// The Write of data that was never read or opened asks first; undoing an open brings that back.
TEST_F(UndoTest, UndoingAnOpenOrReadForgetsWhereTheImageCameFrom) {
    EXPECT_FALSE(w.link()->imageOrigin().fromRadioOrFile());
    openFixture();
    EXPECT_TRUE(w.link()->imageOrigin().fromRadioOrFile());
    // The image's origin is restored by undo and redo along with its bytes.
    h.undo();
    EXPECT_FALSE(w.link()->imageOrigin().fromRadioOrFile());
    h.redo();
    EXPECT_TRUE(w.link()->imageOrigin().fromRadioOrFile());
}

TEST_F(UndoTest, NoChangeIsNoStepAndEncodingOrSwitchingLanguageIsNone) {
    openFixture();
    const int steps = h.stack()->count();
    g.setCurrentCell(3, 1);
    g.ShowCellEditor();
    // Nine Returns only walk the editor through the cells. Together with switching to English,
    // encoding the image and switching back, none of this may add a step.
    for (int i = 0; i < 9; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // walks, changes nothing
    w.English_Click();
    ASSERT_TRUE(w.encodeImage());
    w.Chinese_Click();
    EXPECT_EQ(h.stack()->count(), steps);
    // The step before them still puts back exactly the image before it.
    h.undo();
    // The window started from the default image, so undoing the open must give back exactly its
    // hex.
    EXPECT_EQ(w.memoryText().toStdString(), DefaultImage().hex());
}

TEST_F(UndoTest, TheEditMenuSaysWhatItUndoesInTheLanguageInForce) {
    QMenuBar* bar = w.menuBar();
    QStringList titles;
    // Menus are matched by object name, which stays the same whatever caption the language sets.
    for (QAction* a : bar->actions()) titles << a->menu()->objectName();
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "Program", "Setting", "Help"}));
    EXPECT_EQ(h.menu()->title(), "编辑Edit");
    EXPECT_EQ(w.File->title(), "文件File"); // the other menus keep their start-up captions
    EXPECT_EQ(h.undoAction()->text(), "撤销");
    // With an empty stack, both actions are disabled and the undo text is the bare verb.
    EXPECT_FALSE(h.undoAction()->isEnabled());
    EXPECT_FALSE(h.redoAction()->isEnabled());

    openFixture();
    QGuiApplication::clipboard()->setText(QString::fromStdString(CopyChannelRows(g.grid(), 1, 3)) +
                                          "145.00000\t145.00000\t无\t无\t低功率\t无\t无\n");
    // Pasting at row 5, after the three fixture channels, still names four channels.
    g.setCurrentCell(5, 1);
    listCommands().PasteRows_Click();
    EXPECT_EQ(h.undoAction()->text(), "撤销 粘贴 4 个信道");
    w.English_Click();
    EXPECT_EQ(h.menu()->title(), "Edit");
    EXPECT_EQ(h.undoAction()->text(), "Undo paste of 4 channels");
    h.undo();
    EXPECT_EQ(h.redoAction()->text(), "Redo paste of 4 channels");
    // With the paste undone, the open is the next step to undo.
    EXPECT_EQ(h.undoAction()->text(), "Undo open of three_channels.Pex");
    EXPECT_EQ(g.text(1, 5), "Low"); // restored cells speak the language in force
    w.Chinese_Click();
    EXPECT_EQ(h.menu()->title(), "编辑Edit"); // as at start-up
    EXPECT_EQ(h.redoAction()->text(), "重做 粘贴 4 个信道");
}

TEST_F(UndoTest, CtrlZUndoesAndCtrlShiftZOrCtrlYRedo) {
    w.activateWindow();
    // The window must be active for the Ctrl shortcuts to reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    openFixture();
    typeIntoCell(1, 1, "150");
    // Return has already committed "150"; Escape only closes the editor so the grid can take
    // focus.
    QTest::keyClick(g.FrequencyTxt, Qt::Key_Escape);
    g.MSFlexGrid1->setFocus();
    const EditState edited = w.editState();
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z brings row 1 back to the fixture's value. Redoing by either shortcut shows the edit
    // stored in five-decimal form.
    EXPECT_EQ(g.text(1, 1), "145.00500");
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(SameState(w.editState(), edited));
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(g.text(1, 1), "150.00000");
}

TEST_F(UndoTest, RefusedWhileATransferRunsLikeEveryImageChange) {
    openFixture();
    RadioFaults silent;
    // A silent radio never answers, so the read stays running while undo is tried.
    silent.silent = true;
    SimThread sim(RadioWith("three_channels.Pex"), silent, false);
    w.setPort(sim.path());
    prompter.defaultAnswer = false;
    w.Read->click();
    ASSERT_TRUE(w.link()->transferRunning());
    const EditState now = w.editState();
    h.undoAction()->trigger();
    // The refusal shows the same busy text as other image changes and leaves the state untouched.
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromStdString(TransferBusyText(Language::Chinese))});
    EXPECT_TRUE(SameState(w.editState(), now));
    // The transfer is interrupted before sim goes out of scope.
    w.MsgInterrupt();
}

TEST_F(UndoTest, AnUndoClosesOpenSignallingWindows) {
    openFixture();
    typeIntoCell(2, 1, "145.5");
    w.Signal1->click();
    ASSERT_TRUE(w.signallingListWindow);
    h.undo();
    // The closed window is deleted later. Sending the posted DeferredDelete events destroys it, so
    // the guarded pointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.signallingListWindow);
    EXPECT_EQ(h.undoAction()->text(), "撤销 打开 three_channels.Pex"); // closing it stored nothing
}

} // namespace
} // namespace zr
