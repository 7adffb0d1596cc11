// The backup recovery window: its list of the backup folder, its refusals, and a restore into the
// virtual radio on a real pseudo-terminal.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "files/files_test_env.h"
#include "history/undo_history.h"
#include "image/radio_model.h"
#include "link/link_messages.h"
#include "recovery/zr18_rebak_window.h"
#include "serial/serial_adapter.h"
#include "sim/sim_thread.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;

QString Image(const std::array<uint8_t, 512>& m) { return QString::fromStdString(ImageFromMemory(m)); }

void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

class RecoveryTest : public ::testing::Test {
protected:
    FilesTestEnv env;
    FakePrompter prompter;
    SerialAdapter port;
    std::vector<double> bars;
    int transferMode = 0;
    bool mainWindowBusy = false;
    Language lang = Language::Chinese;

    void SetUp() override { QDir().mkpath(env.backupFolder()); }

    std::unique_ptr<ZR18ReBak> makeWindow() {
        RecoveryLink link;
        link.port = &port;
        link.showProgress = [this](double v) { bars.push_back(v); };
        link.setTransferMode = [this](int m) { transferMode = m; };
        link.transferRunning = [this] { return mainWindowBusy; };
        link.language = [this] { return lang; };
        auto w = std::make_unique<ZR18ReBak>(prompter, std::move(link));
        w->show();
        return w;
    }
    QString backup(const QString& name) const { return env.backupFolder() + "/" + name; }
    QStringList listed(const ZR18ReBak& w, int column = 0) const {
        QStringList out;
        for (int i = 0; i < w.File1->topLevelItemCount(); ++i) out << w.File1->topLevelItem(i)->text(column);
        return out;
    }
    void select(ZR18ReBak& w, const QString& name) {
        const auto found = w.File1->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // A click on the row, as a user chooses.
        const QRect r = w.File1->visualItemRect(found.front());
        QTest::mouseClick(w.File1->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(w.RestorePath, QDir(env.backupFolder()).filePath(name));
    }
};

TEST_F(RecoveryTest, ShowsItsChineseTextsAndTheArchivesNewestFirstWithTheirDates) {
    for (const char* name : {"2026-12-04(9.05.07).rox", "2026-12-04(10.00.00).rox", "2027-01-01(0.00.05).rox"})
        WriteAll(backup(name), Image(PatternMemory(1)).toLatin1() + "\r\n");
    WriteAll(backup("copied.ROX"), Image(PatternMemory(2)).toLatin1());
    QFile copied(backup("copied.ROX"));
    ASSERT_TRUE(copied.open(QIODevice::ReadWrite));
    ASSERT_TRUE(copied.setFileTime(QDateTime(QDate(2026, 12, 5), QTime(8, 0, 1)), QFileDevice::FileModificationTime));
    copied.close();
    WriteAll(backup("说明.txt"), "x");
    WriteAll(backup("other.Pex"), QByteArray(512, 0));

    auto w = makeWindow();
    EXPECT_EQ(w->windowTitle(), "ZR18/ZR420恢复工具");
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->Label2->text(), "请选择要恢复的文件：");
    EXPECT_EQ(w->StartRecovery->text(), "开始恢复");
    EXPECT_EQ(w->CancelButton->text(), "退出");
    EXPECT_EQ(w->Label1->text(), "说明：此工具仅用于恢复ZR18/ZR420\n由于读写频（复制）等原因引起的错误，\n"
                                 "可用此工具恢复到对应时间点内的文件存档\n注：每次操作读频成功后，软件会自动进行存档，\n"
                                 "当遇到写频后，出现异常情况，可用此工具进行恢复！");
    EXPECT_EQ(w->folder(), QDir::cleanPath(env.backupFolder()));
    EXPECT_EQ(listed(*w), (QStringList{"2027-01-01(0.00.05).rox", "copied.ROX", "2026-12-04(10.00.00).rox",
                                       "2026-12-04(9.05.07).rox"}));
    EXPECT_EQ(listed(*w, 1), (QStringList{"2027年01月01日 00:00:05", "2026年12月05日 08:00:01",
                                          "2026年12月04日 10:00:00", "2026年12月04日 09:05:07"}));
    EXPECT_TRUE(w->RestorePath.isEmpty()); // nothing chosen yet

    // A read made while the window is open shows up at the top, and the choice stays.
    select(*w, "copied.ROX");
    WriteAll(backup("2027-01-02(7.00.00).rox"), Image(PatternMemory(3)).toLatin1() + "\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->File1->topLevelItemCount() == 5; }, 10000));
    EXPECT_EQ(listed(*w).front(), "2027-01-02(7.00.00).rox");
    EXPECT_EQ(w->RestorePath, backup("copied.ROX"));
}

TEST_F(RecoveryTest, AnEmptyOrMissingBackupFolderListsNothing) {
    auto w = makeWindow();
    EXPECT_EQ(w->File1->topLevelItemCount(), 0);
    RecoveryLink none;
    ZR18ReBak missing(prompter, none, nullptr, env.path() + "/no such folder");
    EXPECT_EQ(missing.File1->topLevelItemCount(), 0);
    missing.StartRecovery->click();
    EXPECT_EQ(prompter.texts(), QStringList{"请先选择要恢复的文件！"});
}

TEST_F(RecoveryTest, RestoreWritesTheBackupIntoTheRadioUnchanged) {
    const auto radio = PatternMemory(1);
    const auto saved = PatternMemory(77); // another identity block and serial number than the radio's
    ASSERT_NE(Image(radio).left(36), Image(saved).left(36));
    WriteAll(backup("2026-12-04(9.05.07).rox"), Image(saved).toLatin1() + "\r\n");
    SimThread sim(radio); // at line speed: replies arrive in pieces
    port.setPortName(sim.path());

    auto w = makeWindow();
    select(*w, "2026-12-04(9.05.07).rox");
    // A pattern is no image the radio would accept: asked first (Yes). Then, after ReadModel, another
    // radio's backup: nothing written yet, asked (default No): No leaves the radio as it was.
    prompter.answers = {true, false};
    w->StartRecovery->click();
    EXPECT_EQ(transferMode, 3);
    EXPECT_FALSE(w->StartRecovery->isEnabled()); // no second start into a running restore
    const QString otherRadio = "此备份属于对讲机 " + QString::fromStdString(SerialTextOf(Image(saved).toStdString())) +
                               "，而连接的对讲机是 " + QString::fromStdString(SerialTextOf(Image(radio).toStdString())) +
                               "。恢复会把另一台对讲机的序列号和校准值写入这台对讲机。对讲机尚未被改写。仍要恢复吗？";
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.shown.size() >= 2; }, 30000));
    EXPECT_EQ(prompter.texts(), (QStringList{kDamagedImageQuestion.chinese, otherRadio}));
    EXPECT_EQ(prompter.shown[1].kind, FakePrompter::Kind::Question);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(w->StartRecovery->isEnabled());

    // Yes: restored exactly.
    prompter.clear();
    prompter.answers = {true, true};
    w->StartRecovery->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.shown.size() >= 3; }, 30000)) << prompter.texts().join("|").toStdString();
    ASSERT_EQ(prompter.texts(), (QStringList{kDamagedImageQuestion.chinese, otherRadio, "恢复成功！"}));
    EXPECT_EQ(prompter.shown[2].icon, PromptIcon::Information);

    const VirtualRadio& after = sim.Stop();
    EXPECT_EQ(Image(after.memory()), Image(saved)); // all 512 bytes, identity block included
    // Refused twice after ReadModel, then the whole restore: the radio's alignment blocks read first.
    const auto& all = after.commandLog();
    ASSERT_EQ(all.size(), 2u + 2u + 42u);
    const std::vector<std::string> log(all.begin() + 4, all.end());
    EXPECT_EQ(log[0], "0021000000");
    EXPECT_EQ(log[1], "007911B600");
    EXPECT_EQ(log[2], "0021000000");
    EXPECT_EQ(log[3], "002E0200000030");
    for (int b = 0; b < 5; ++b) EXPECT_EQ(QString::fromStdString(log[4 + b]), "007911B" + QString::number(0x61 + b, 16).toUpper() + "0");
    for (int b = 0; b < 32; ++b)
        EXPECT_EQ(QString::fromStdString(log[9 + b]),
                  "005911B" + QString::number(0x60 + b, 16).toUpper() + "000" + Image(saved).mid(32 * b, 32));
    EXPECT_EQ(log[41], "0023000000");

    EXPECT_EQ(bars.front(), 0);
    EXPECT_EQ(bars.back(), 98); // the bar keeps its last value after a restore
    EXPECT_EQ(transferMode, 3);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(w->StartRecovery->isEnabled());
}

TEST_F(RecoveryTest, ARestoreThatCannotGoOnIsRefusedAndSendsNothing) {
    const QByteArray digits = Image(PatternMemory(5)).toLatin1();
    struct Case { const char* what; const char* file; QByteArray content; bool busy; const char* text; PromptIcon icon; };
    const Case cases[] = {
        {"nothing chosen", nullptr, {}, false, "请先选择要恢复的文件！", PromptIcon::Warning},
        {"an empty archive", "2026-12-01(1.00.00).rox", {}, false, "所选文件不是有效的存档，无法恢复！", PromptIcon::Critical},
        {"a short archive", "2026-12-01(2.00.00).rox", digits.left(1022) + "\r\n", false,
         "所选文件不是有效的存档，无法恢复！", PromptIcon::Critical},
        {"not hexadecimal", "2026-12-01(3.00.00).rox", digits.left(1023) + "Z\r\n", false,
         "所选文件不是有效的存档，无法恢复！", PromptIcon::Critical},
        {"a read running", "2026-12-01(4.00.00).rox", digits + "\r\n", true, "正在读写频，请等待完成后再恢复！",
         PromptIcon::Warning},
    };
    SimThread sim(PatternMemory(1), {}, false);
    port.setPortName(sim.path());
    for (const Case& c : cases) {
        if (c.file) WriteAll(backup(c.file), c.content);
        auto w = makeWindow();
        if (c.file) select(*w, c.file);
        mainWindowBusy = c.busy;
        prompter.clear();
        w->StartRecovery->click();
        QTest::qWait(50);
        EXPECT_EQ(prompter.texts(), QStringList{c.text}) << c.what;
        EXPECT_EQ(prompter.shown.back().icon, c.icon) << c.what;
        EXPECT_EQ(transferMode, 0) << c.what;
        EXPECT_FALSE(port.isOpen()) << c.what;
        QFile::remove(backup(c.file ? c.file : ""));
    }
    // An archive deleted after it was chosen is refused the same way.
    WriteAll(backup("2026-12-02(1.00.00).rox"), digits + "\r\n");
    mainWindowBusy = false;
    auto w = makeWindow();
    select(*w, "2026-12-02(1.00.00).rox");
    QFile::remove(backup("2026-12-02(1.00.00).rox"));
    prompter.clear();
    w->StartRecovery->click();
    EXPECT_EQ(prompter.texts(), QStringList{"所选文件不是有效的存档，无法恢复！"});
    EXPECT_EQ(sim.Stop().framesReceived(), 0);
}

TEST_F(RecoveryTest, APortThatCannotBeOpenedIsSaidInChinese) {
    WriteAll(backup("2026-12-04(9.05.07).rox"), Image(PatternMemory(5)).toLatin1() + "\r\n");
    port.setPortName(env.path() + "/no-such-tty");
    auto w = makeWindow();
    select(*w, "2026-12-04(9.05.07).rox");
    w->StartRecovery->click();
    ASSERT_EQ(prompter.shown.size(), 2u); // the question about the pattern, then the port
    EXPECT_TRUE(prompter.shown[1].text.startsWith("打开端口失败，请检查端口！#000\n" + env.path() + "/no-such-tty 不存在。\n"))
        << prompter.shown[1].text.toStdString();
    EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Warning);
    EXPECT_TRUE(w->StartRecovery->isEnabled());
}

// Closing the window or its Exit during a restore asks as the main window's Exit does: No (the default)
// keeps the restore going, Yes stops it and says what the radio holds, in the interface language.
TEST_F(RecoveryTest, ClosingTheWindowDuringARestoreAsksAndSaysTheEndingInTheInterfaceLanguage) {
    const struct {
        const char* name;
        Language lang;
        bool silent; // a radio that never answers: nothing written yet
        std::function<void(ZR18ReBak&)> end;
        QString holds;
    } cases[] = {
        {"Exit, a silent radio", Language::Chinese, true, [](ZR18ReBak& w) { w.CancelButton->click(); },
         "对讲机未被改写（尚未写入任何数据）。"},
        {"Exit in the blocks", Language::English, false, [](ZR18ReBak& w) { w.CancelButton->click(); },
         "The radio now holds part of the image ("},
        {"closing the window", Language::English, false, [](ZR18ReBak& w) { w.close(); },
         "The radio now holds part of the image ("},
        {"Esc", Language::English, false, [](ZR18ReBak& w) { QTest::keyClick(&w, Qt::Key_Escape); },
         "The radio now holds part of the image ("},
    };
    WriteAll(backup("2026-12-04(9.05.07).rox"), Image(PatternMemory(5)).toLatin1() + "\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        bars.clear();
        lang = c.lang;
        RadioFaults faults;
        faults.silent = c.silent;
        SimThread sim(PatternMemory(1), faults); // at line speed
        port.setPortName(sim.path());
        auto w = makeWindow();
        select(*w, "2026-12-04(9.05.07).rox");
        prompter.answers = {true, true}; // the pattern backup; another radio's backup
        w->StartRecovery->click();
        if (c.silent)
            QTest::qWait(200); // before the watchdog's first restart
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return !bars.empty() && bars.back() >= 20; }, 20000));
        ASSERT_TRUE(w->restoreRunning());
        prompter.clear();

        prompter.answers = {false}; // keep going
        c.end(*w);
        const QString asked = QString::fromStdString(ExitDuringTransferQuestion(TransferKind::Restore, c.lang));
        ASSERT_EQ(prompter.texts(), QStringList{asked});
        EXPECT_TRUE(prompter.shown[0].defaultNo);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->restoreRunning());

        prompter.clear();
        prompter.answers = {true}; // stop it
        c.end(*w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(w->restoreRunning());
        ASSERT_EQ(prompter.shown.size(), 2u) << prompter.texts().join(" | ").toStdString();
        EXPECT_TRUE(prompter.shown[1].text.startsWith(c.holds)) << prompter.shown[1].text.toStdString();
        if (c.silent) EXPECT_EQ(sim.Stop().framesReceived(), 1); // the first StartProgram, never repeated
    }
}

// A damaged backup goes in only when the user says Yes (default No); a silent radio gets the read's
// watchdog: two restarts, then a question, and No says what the radio holds.
TEST_F(RecoveryTest, ADamagedBackupIsAskedForAndAStalledRestoreEndsInAQuestion) {
    RadioFaults silent;
    silent.silent = true;
    WriteAll(backup("2026-12-04(9.05.07).rox"), Image(PatternMemory(5)).toLatin1() + "\r\n");
    SimThread sim(PatternMemory(1), silent, false);
    port.setPortName(sim.path());
    auto w = makeWindow();
    select(*w, "2026-12-04(9.05.07).rox");
    prompter.answers = {false};
    w->StartRecovery->click();
    EXPECT_EQ(prompter.texts(), QStringList{kDamagedImageQuestion.chinese});
    EXPECT_FALSE(port.isOpen());

    prompter.clear();
    prompter.answers = {true, false}; // send it anyway; then no retry
    w->StartRecovery->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.shown.size() >= 3; }, 10000)) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(prompter.shown[1].text, "恢复失败！是否重试？");
    EXPECT_EQ(prompter.shown[1].title, "恢复提示");
    EXPECT_EQ(prompter.shown[2].text, "对讲机未被改写（尚未写入任何数据）。");
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(w->StartRecovery->isEnabled());
    EXPECT_EQ(sim.Stop().framesReceived(), 3); // three StartProgram
}

// The comparison under the list is with what the main window shows, and follows its edits while open.
TEST_F(RecoveryTest, TheComparisonFollowsTheMainWindowsEditsWhileItIsOpen) {
    TORV main(prompter);
    WriteAll(backup("2026-12-04(9.05.07).rox"), QByteArray::fromStdString(main.editedImage().value().hex()) + "\r\n");
    main.Recovery_Click();
    auto* w = qobject_cast<ZR18ReBak*>(main.recoveryWindow.data());
    ASSERT_NE(w, nullptr);
    auto* diff = w->findChild<QPlainTextEdit*>("DiffText");
    ASSERT_NE(diff, nullptr);
    select(*w, "2026-12-04(9.05.07).rox");
    EXPECT_EQ(diff->toPlainText(), "与窗口中的数据完全相同。");

    main.channelGrid()->setText(1, 1, "147.12500");
    main.recordStep(StepKind::CellEdit); // as every change of the user's is recorded
    EXPECT_TRUE(QTest::qWaitFor([&] { return diff->toPlainText().contains("信道 1 接收频率 147.12500 -> "); }, 2000))
        << diff->toPlainText().toStdString();
    main.undoHistory()->undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return diff->toPlainText() == "与窗口中的数据完全相同。"; }, 2000))
        << diff->toPlainText().toStdString();
}

TEST_F(RecoveryTest, TheMainWindowOpensOneWindowBesideItAndLendsItsPortAndBar) {
    const auto saved = PatternMemory(9);
    WriteAll(backup("2026-12-04(9.05.07).rox"), Image(saved).toLatin1() + "\r\n");
    SimThread sim(PatternMemory(1), {}, false);
    TORV main(prompter);
    main.MSComm1->setPortName(sim.path());
    main.Recovery_Click();
    auto* w = qobject_cast<ZR18ReBak*>(main.recoveryWindow.data());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->isWindow());
    main.Recovery_Click();
    EXPECT_EQ(main.recoveryWindow.data(), w);
    EXPECT_EQ(main.findChildren<ZR18ReBak*>().size(), 1);

    const QString image = main.memoryText();
    prompter.clear();
    prompter.answers = {true, true}; // a pattern, and another radio's backup: both asked, both Yes
    select(*w, "2026-12-04(9.05.07).rox");
    w->StartRecovery->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.shown.size() >= 3; }, 30000));
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.texts()[0], kDamagedImageQuestion.chinese);
    EXPECT_TRUE(prompter.texts()[1].startsWith("此备份属于对讲机 ")) << prompter.texts()[1].toStdString();
    EXPECT_EQ(prompter.texts()[2], "恢复成功！");
    EXPECT_EQ(main.ProgressBar1->value(), 98);
    EXPECT_EQ(main.memoryText(), image); // the window's own image is not touched
    EXPECT_FALSE(main.MSComm1->isOpen());
    EXPECT_EQ(Image(sim.Stop().memory()), Image(saved));

    main.close(); // closing the main window closes this one first
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.recoveryWindow.isNull() || !main.recoveryWindow->isVisible(); }));
}

} // namespace
} // namespace zr
