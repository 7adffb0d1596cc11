// What a transfer guards, at the level of the window and the virtual radio: nothing changes the image
// while a read or write runs, whatever window tries; Exit and closing the window ask first while one
// runs or while changes are not kept; a logout signal stops a transfer and says what the radio holds.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/torv.h"
#include "app/torv_link.h"
#include "channels/channel_grid_editor.h"
#include "channels/random_dialog.h"
#include "files/files_test_env.h"
#include "files/image_file_io.h"
#include "history/edit_history.h"
#include "history/undo_history.h"
#include "image/alignment_rule.h"
#include "image/hex.h"
#include "link/link_messages.h"
#include "platform/end_signals.h"
#include "platform/last_words.h"
#include "recovery/zr18_rebak_window.h"
#include "serial/serial_adapter.h"
#include "settings/settings_panel.h"
#include "signalling/sig_setting_window.h"
#include "sim/pattern_memory.h"
#include "sim/sim_thread.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;
using Kind = FakePrompter::Kind;

const QString kThreeChannels = QStringLiteral(ZR_FIXTURES "/three_channels.Pex");
QString Q(const std::string& s) { return QString::fromStdString(s); }

std::array<uint8_t, 512> RadioWith(const char* fixture) {
    const auto load = LoadImageFile(QStringLiteral(ZR_FIXTURES "/") + fixture);
    if (!load) throw std::runtime_error("fixture");
    return load->bytes;
}

class TransferGuardTest : public ::testing::Test {
protected:
    FilesTestEnv env;
    FakePrompter prompter;
    std::unique_ptr<TORV> window = std::make_unique<TORV>(prompter);
    int exitCode = -1;

    TORV& w() { return *window; }
    // A fresh window, shown (its editors take keys only then), that ends into exitCode.
    void freshWindow() {
        window = std::make_unique<TORV>(prompter);
        w().exitApplication = [this](int code) { exitCode = code; };
        exitCode = -1;
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    }
    void SetUp() override { freshWindow(); }
    void openFixture() {
        prompter.openName = kThreeChannels;
        w().Open1->click();
        prompter.clear();
    }
    void typeIntoCell(int row, int column, const QString& text) {
        ChannelGridEditor& g = *w().channelGrid();
        g.setCurrentCell(row, column);
        g.ShowCellEditor();
        g.FrequencyTxt->setText(text);
        QTest::keyClick(g.FrequencyTxt, Qt::Key_Return);
    }
    bool progressAtLeast(int value) {
        return QTest::qWaitFor([&] { return w().ProgressBar1->value() >= value; }, 20000);
    }
    bool waitForText(const QString& text) {
        // "Write OK!" is followed by a line about the alignment: the first line is what is waited for.
        return QTest::qWaitFor([&] {
            for (const QString& shown : prompter.texts())
                if (shown.section(QLatin1Char('\n'), 0, 0) == text) return true;
            return false;
        }, 30000);
    }
};

// A generator window opened before the write, the signalling list's OK, typing into a grid cell, a
// setting, the port and the model: each is refused with the busy message and leaves the image and editors as the write found
// them; no undo step is recorded, and the radio gets what the write started with.
TEST_F(TransferGuardTest, NothingInAnyWindowChangesTheImageWhileAWriteRuns) {
    openFixture();
    w().RandomFreCommand->click(); // opened before the write
    auto* generator = static_cast<Dialog*>(w().dialogWindow.data());
    ASSERT_TRUE(generator);
    w().Signal1->click();
    auto* list = static_cast<SigSetting*>(w().signallingListWindow.data());
    ASSERT_TRUE(list);
    const QString undoBefore = w().undoHistory()->undoAction()->text();
    const int stepsBefore = w().undoHistory()->stack()->count();

    SimThread sim(RadioWith("three_channels.Pex")); // at line speed
    w().setPort(sim.path());
    w().Write1->click();
    ASSERT_TRUE(w().link()->transferRunning());
    const EditState sent = w().editState();
    ASSERT_TRUE(progressAtLeast(20));

    const QString busy = Q(TransferBusyText(Language::Chinese));
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"generator fill", [&] { generator->OKButton_Click(); }},
        {"signalling list OK",
         [&] {
             list->SigEnabled[1]->click();
             list->OKButton_Click();
         }},
        {"typing into a grid cell", [&] { typeIntoCell(2, 1, "145.5"); }},
        {"a setting", [&] { QTest::keyClick(w().settingsPanel()->SquelchCombo, Qt::Key_Down); }},
        // The port and the model are part of the write: no input box, the lists stay.
        {"Setting > Port Input",
         [&] {
             prompter.inputs = {QStringLiteral("7")};
             w().ComSet->trigger();
         }},
        {"the port list", [&] { w().Com->setCurrentIndex(w().Com->findText("COM5")); }},
        {"the model list", [&] { w().Model->setCurrentIndex(w().Model->currentIndex() == 0 ? 1 : 0); }},
    };
    const QString port = w().MSComm1->portName(), portEntry = w().Com->currentText(), model = w().Model->currentText();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w().link()->transferRunning());
        prompter.clear();
        change();
        QTest::qWait(0); // a setting is recorded from the event loop
        EXPECT_EQ(prompter.texts(), QStringList{busy});
        EXPECT_TRUE(SameState(w().editState(), sent));
        EXPECT_EQ(w().undoHistory()->stack()->count(), stepsBefore);
        EXPECT_EQ(w().MSComm1->portName(), port);
        EXPECT_EQ(w().Com->currentText(), portEntry);
        EXPECT_EQ(w().Model->currentText(), model);
    }
    ASSERT_TRUE(waitForText(QStringLiteral("写频成功！")));
    EXPECT_EQ(w().undoHistory()->undoAction()->text(), undoBefore); // nothing to undo that never was
    EXPECT_TRUE(GridIn(w().channelGrid()->grid(), Language::Chinese) == GridIn(sent.grid, Language::Chinese));
    EXPECT_EQ(ImageFromMemory(sim.Stop().memory()).substr(36), sent.memory.substr(36));
}

// Exit (menu and button) and closing the window during a write ask first, No by default; No keeps the
// write going, Yes stops it as a failure would and says what the radio holds, in the window's language.
TEST_F(TransferGuardTest, ExitOrCloseDuringAWriteAsksAndStopsItSayingWhatTheRadioHolds) {
    struct Case {
        const char* name;
        Language lang;
        std::function<void(TORV&)> end;
        QString holds;
    } cases[] = {
        {"Exit button", Language::Chinese, [](TORV& t) { t.CmdExit->click(); }, "对讲机现在只存有部分新数据（已发送32块中的"},
        {"Exit menu", Language::English, [](TORV& t) { t.Exit->trigger(); }, "The radio now holds part of the image ("},
        {"closing the window", Language::English, [](TORV& t) { t.close(); }, "The radio now holds part of the image ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        openFixture();
        w().applyCaptions(c.lang);
        SimThread sim(PatternMemory(5)); // at line speed; another image than the one written
        w().setPort(sim.path());
        w().Write1->click();
        ASSERT_TRUE(progressAtLeast(20));

        prompter.answers = {false}; // keep going
        c.end(w());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Kind::Question);
        EXPECT_EQ(prompter.shown[0].text, Q(ExitDuringTransferQuestion(TransferKind::Write, c.lang)));
        EXPECT_TRUE(w().link()->transferRunning());
        EXPECT_EQ(exitCode, -1);
        EXPECT_TRUE(w().isVisible());

        prompter.clear();
        prompter.answers = {true}; // stop it
        c.end(w());
        EXPECT_FALSE(w().link()->transferRunning());
        EXPECT_FALSE(w().MSComm1->isOpen());
        ASSERT_EQ(prompter.shown.size(), 2u) << prompter.texts().join(" | ").toStdString();
        EXPECT_TRUE(prompter.shown[1].text.startsWith(c.holds)) << prompter.shown[1].text.toStdString();
        EXPECT_TRUE(exitCode == 0 || !w().isVisible());
        const auto radio = sim.Stop().memory();
        const std::string sent = w().memoryText().toStdString();
        EXPECT_NE(ImageFromMemory(radio).substr(36), sent.substr(36)); // stopped half way, as said
    }
}

// A question about a running transfer goes when the transfer ends: Exit asked during a read is closed by
// the read's end, before "Read OK!", and the program stays (the user sees the read and may exit again).
TEST_F(TransferGuardTest, TheExitQuestionClosesWhenTheReadItAskedAboutEnds) {
    SimThread sim(RadioWith("three_channels.Pex")); // at line speed
    w().setPort(sim.path());
    w().Read->click();
    ASSERT_TRUE(progressAtLeast(20));
    prompter.holdTransientQuestionsMs = 30000; // nobody answers
    int closedAtReadOk = -1;
    prompter.onShow = [&](const FakePrompter::Shown& shown) {
        if (shown.text == QStringLiteral("读频成功！")) closedAtReadOk = prompter.questionsClosed;
    };
    w().CmdExit->click();
    EXPECT_EQ(prompter.texts(), (QStringList{Q(ExitDuringTransferQuestion(TransferKind::Read, Language::Chinese)),
                                             QStringLiteral("读频成功！")}));
    EXPECT_EQ(closedAtReadOk, 1);
    EXPECT_EQ(exitCode, -1);
    EXPECT_TRUE(w().isVisible());
}

// The same through the recovery window's restore.
TEST_F(TransferGuardTest, ExitDuringARestoreAsksAndStopsIt) {
    const auto radio = PatternMemory(4);
    QDir().mkpath(env.backupFolder());
    QFile f(env.backupFolder() + "/2026-12-01(8.00.00).rox");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(ImageFromMemory(RadioWith("three_channels.Pex"))) + "\r\n");
    f.close();
    SimThread sim(radio);
    w().setPort(sim.path());
    w().Recovery_Click();
    auto* recovery = static_cast<ZR18ReBak*>(w().recoveryWindow.data());
    ASSERT_TRUE(recovery);
    recovery->File1->setCurrentItem(recovery->File1->topLevelItem(0));
    recovery->File1->topLevelItem(0)->setSelected(true);
    recovery->StartRecovery_Click();
    ASSERT_TRUE(recovery->restoreRunning());
    ASSERT_TRUE(progressAtLeast(20));
    prompter.clear();
    prompter.answers = {true};
    w().CmdExit->click();
    ASSERT_EQ(prompter.shown.size(), 2u) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(prompter.shown[0].text, Q(ExitDuringTransferQuestion(TransferKind::Restore, Language::Chinese)));
    EXPECT_TRUE(prompter.shown[1].text.startsWith("对讲机现在只存有部分新数据")) << prompter.shown[1].text.toStdString();
    EXPECT_FALSE(recovery->restoreRunning());
    EXPECT_EQ(exitCode, 0);
}

// Exit stays instant when nothing is at stake; with changes not kept in a file or a radio it asks
// Save / Discard / Cancel in the window's language.
TEST_F(TransferGuardTest, ExitWithChangesNotKeptAsksSaveDiscardOrCancel) {
    w().CmdExit->click(); // a fresh window
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(exitCode, 0);

    freshWindow();
    openFixture();
    w().CmdExit->click(); // just opened
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(exitCode, 0);

    for (const Language lang : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(lang == Language::Chinese ? "Chinese" : "English");
        freshWindow();
        openFixture();
        w().applyCaptions(lang);
        typeIntoCell(2, 1, "145.5");
        prompter.clear();
        prompter.unsavedAnswers = {UnsavedAnswer::Cancel};
        w().CmdExit->click();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Kind::Unsaved);
        EXPECT_EQ(prompter.shown[0].text, Q(UnsavedChangesQuestion(lang)));
        EXPECT_EQ(exitCode, -1);

        // Closing the window asks the same; Save with the file dialog cancelled keeps the window open.
        prompter.clear();
        prompter.unsavedAnswers = {UnsavedAnswer::Save};
        prompter.saveName.clear();
        EXPECT_FALSE(w().close());
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(prompter.shown[0].kind, Kind::Unsaved);

        // Save into a file: saved, then the program ends; the file holds the edit.
        prompter.clear();
        const QString saved = env.path() + (lang == Language::Chinese ? "/zh.Pex" : "/en.Pex");
        prompter.saveName = saved;
        prompter.unsavedAnswers = {UnsavedAnswer::Save};
        w().Exit->trigger();
        EXPECT_EQ(exitCode, 0);
        const auto file = LoadImageFile(saved);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->hex(), w().memoryText().toStdString());
    }

    // Discard ends; an edit undone is no change.
    freshWindow();
    openFixture();
    typeIntoCell(2, 1, "145.5");
    w().undoHistory()->undo();
    w().CmdExit->click();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(exitCode, 0);
    freshWindow();
    openFixture();
    typeIntoCell(2, 1, "145.5");
    prompter.unsavedAnswers = {UnsavedAnswer::Discard};
    w().CmdExit->click();
    EXPECT_EQ(exitCode, 0);

    // Written into a radio: kept.
    freshWindow();
    openFixture();
    typeIntoCell(2, 1, "145.5");
    SimThread sim(RadioWith("three_channels.Pex"), {}, false);
    w().setPort(sim.path());
    w().Write1->click();
    ASSERT_TRUE(waitForText(QStringLiteral("写频成功！")));
    prompter.clear();
    w().CmdExit->click();
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(exitCode, 0);
}

// The developer panel's memory write goes through Write's own rule: built-in data never replaces the
// radio's alignment trims (squelch 9 in this radio, 4 in the built-in data).
TEST_F(TransferGuardTest, TheMemoryWriteKeepsTheRadiosAlignmentAsWriteDoes) {
    const auto before = RadioWith("three_channels.Pex");
    SimThread sim(before, {}, false);
    w().setPort(sim.path());
    w().内存写频_Click();
    ASSERT_TRUE(waitForText(QStringLiteral("写频成功！"))) << prompter.texts().join(" | ").toStdString();
    const auto radio = sim.Stop().memory();
    EXPECT_EQ(TrimsOf(radio), TrimsOf(before));
}

// A desktop logout during a write: the write stops as a failure would, the port is closed, what the
// radio holds is said for stderr, and the program ends with 128 + the signal.
TEST_F(TransferGuardTest, ALogoutSignalStopsAWriteAndSaysWhatTheRadioHolds) {
    openFixture();
    SimThread sim(RadioWith("three_channels.Pex"));
    w().setPort(sim.path());
    QString said;
    EndSignals logout([&](int signal, const QString& name) { said = w().endBySignal(name, 128 + signal); });
    w().Write1->click();
    ASSERT_TRUE(progressAtLeast(20));
    ::kill(::getpid(), SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode != -1; }, 5000));
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    EXPECT_TRUE(said.startsWith("stopped by SIGTERM: 对讲机现在只存有部分新数据")) << said.toStdString();
    EXPECT_FALSE(w().link()->transferRunning());
    EXPECT_FALSE(w().MSComm1->isOpen());
}

// zrprog as a process: SIGTERM and SIGHUP end it with 128 + the signal instead of killing it.
TEST(ZrprogProcess, ALogoutEndsTheProgramWithItsStatus) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZR_BINARY_DIR "/src/app/zrprog"), QStringList{});
        ASSERT_TRUE(p.waitForStarted(5000));
        QTest::qWait(1500); // the window is up
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(p.exitCode(), 128 + signal);
    }
}

// Losing the display during a write: Qt ends the program from inside (exit(1)), and before it ends stderr
// says what the radio holds, as for a logout. The window runs in a child process of this test (the test
// below, on a display of its own), and the display is a virtual X server the test ends.
TEST(DisplayLost, DuringAWriteStderrSaysWhatTheRadioHolds) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "no Xvfb";
    QProcess xserver;
    xserver.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp"});
    ASSERT_TRUE(xserver.waitForReadyRead(10000)) << xserver.readAllStandardError().toStdString();
    const QString display = ":" + QString::fromLatin1(xserver.readLine()).trimmed();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZR_DISPLAY_LOST_CHILD", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    // Ended from inside Qt, the child leaves what the X, font and bus libraries hold: not leaks of ours,
    // and under the sanitizer build they would change its exit status.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DisplayLostChild.*"});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray out;
    while (!out.contains("writing") && child.waitForReadyRead(20000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("writing")) << out.toStdString() << child.readAllStandardError().toStdString();
    xserver.terminate();
    ASSERT_TRUE(child.waitForFinished(20000));
    xserver.waitForFinished(5000);
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("zrprog: the display was lost during a transfer: 对讲机现在只存有部分新数据（已发送32块中的"))
        << err.toStdString();
}

// The child of the test above: a write on the display it was given, until that display goes.
TEST(DisplayLostChild, WritesUntilTheDisplayGoes) {
    if (!qEnvironmentVariableIsSet("ZR_DISPLAY_LOST_CHILD")) GTEST_SKIP() << "run by DisplayLost only";
    FilesTestEnv env;
    FakePrompter prompter;
    TORV w(prompter);
    LastWords displayLost([&w] { return w.endWithoutEventLoop(); }); // as zrprog's main arms it
    w.show();
    prompter.openName = kThreeChannels;
    w.Open1->click();
    SimThread sim(RadioWith("three_channels.Pex"));
    w.setPort(sim.path());
    w.Write1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ProgressBar1->value() >= 20; }, 20000));
    std::printf("writing\n");
    std::fflush(stdout);
    QTest::qWait(30000); // the display's end ends this process
    FAIL() << "still running after the display went";
}

// The busy refusal and the Exit question, shown by the real dialogs, are closed by the end of the read
// they waited for; neither outlives "读频成功！".
TEST(BusyRefusal, IsClosedWhenTheTransferThatCausedItEnds) {
    FilesTestEnv env;
    DialogPrompter dialogs;
    TORV w(dialogs);
    int exitCode = -1;
    w.exitApplication = [&](int code) { exitCode = code; };
    w.show();
    SimThread sim(RadioWith("three_channels.Pex"));
    w.setPort(sim.path());
    bool readOkSeen = false, busyStillOpenAtReadOk = false, busyClosedByHand = false, exitAsked = false;
    const QString busy = Q(TransferBusyText(Language::Chinese));
    const QString exit = Q(ExitDuringTransferQuestion(TransferKind::Read, Language::Chinese));
    QElapsedTimer clock;
    clock.start();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible()) continue;
            if (box->text() == QStringLiteral("读频成功！")) {
                readOkSeen = true;
                for (QWidget* other : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(other); b && b->isVisible() && (b->text() == busy || b->text() == exit))
                        busyStillOpenAtReadOk = true;
                box->accept();
            } else if (box->text() == exit) {
                exitAsked = true; // left open: the read's end must close it
            } else if ((box->text() == busy || box->text() == exit) && clock.elapsed() > 40000) {
                busyClosedByHand = true; // nobody else closed it
                box->accept();
            }
        }
    });
    answer.start(50);
    w.Read->click();
    ASSERT_TRUE(w.link()->transferRunning());
    // Exit from inside the busy box's loop: its question stays open on top until the read ends.
    QTimer::singleShot(300, &w, [&] { w.CmdExit->click(); });
    w.Clean->click(); // refused: the busy box waits here until the read has ended
    EXPECT_TRUE(readOkSeen || QTest::qWaitFor([&] { return readOkSeen; }, 30000));
    EXPECT_TRUE(exitAsked);
    EXPECT_FALSE(busyStillOpenAtReadOk);
    EXPECT_FALSE(busyClosedByHand);
    EXPECT_EQ(exitCode, -1);
}

} // namespace
} // namespace zr
