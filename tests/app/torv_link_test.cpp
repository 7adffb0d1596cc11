// The main window's Read and Write against the virtual radio on a real pseudo-terminal: progress,
// messages, the automatic backup, the retry questions, the abort, and the choice of port.
#include <algorithm>
#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "app/torv_link.h"
#include "channels/channel_grid_editor.h"
#include "files/files_test_env.h"
#include "files/image_file_io.h"
#include "history/undo_history.h"
#include "image/alignment_rule.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/identity.h"
#include "image/image_origin.h"
#include "image/radio_model.h"
#include "image/sections.h"
#include "image_text.h"
#include "link/commands.h"
#include "link/frame.h"
#include "link/link_messages.h"
#include "link/stopped_transfer.h"
#include "link/transfer.h"
#include "link/transfer_driver.h"
#include "platform/paths.h"
#include "recovery/zr18_rebak_window.h"
#include "serial/serial_adapter.h"
#include "settings/settings_panel.h"
#include "signalling/sig_setting_window.h"
#include "sim/sim_thread.h"
#include "ui/captions.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;
using Kind = FakePrompter::Kind;

Image Fixture(const char* name) {
    const auto load = LoadImageFile(QStringLiteral(ZR_FIXTURES "/") + name);
    if (!load) throw std::runtime_error(load.error());
    return *load;
}

std::string FixtureImage(const char* name) { return Fixture(name).hex(); }

std::array<uint8_t, 512> MemoryOf(const std::string& image) { return test::Img(image).bytes; }

Trims TrimsIn(const std::string& image) { return TrimsOf(test::Img(image).bytes); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

class TorvLinkTest : public ::testing::Test {
protected:
    FilesTestEnv env; // before the window: settings, counter file and backup folder of the test
    FakePrompter prompter;
    TORV w{prompter};
    SettingsPanel& s = *w.settingsPanel();
    ChannelGridEditor& g = *w.channelGrid();

    void SetUp() override {
        prompter.defaultAnswer = false; // a retry question nobody scripted ends the transfer
        w.link()->setBackupClock([] { return QDateTime(QDate(2026, 12, 4), QTime(9, 5, 7)); });
    }

    bool waitForShown(size_t count, int ms = 30000) {
        return QTest::qWaitFor([&] { return prompter.shown.size() >= count; }, ms);
    }
    void typeIntoCell(int row, int column, const QString& text) {
        g.setCurrentCell(row, column);
        g.ShowCellEditor();
        g.FrequencyTxt->setText(text);
        QTest::keyClick(g.FrequencyTxt, Qt::Key_Return);
    }
    bool gridEmpty() const {
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 7; ++c)
                if (!g.text(r, c).isEmpty()) return false;
        return true;
    }
    QStringList backups() const { return QDir(env.backupFolder()).entryList({"*.rox"}, QDir::Files); }
    // Every bar value the link shows, with the progress text as it stands right after it.
    void recordProgress(std::vector<double>* values, QStringList* texts) {
        QObject::connect(w.link()->driver(), &TransferDriver::progress, &w, [=, this](double v, bool) {
            values->push_back(v);
            texts->push_back(w.ProgressText->text());
        });
    }
};

TEST_F(TorvLinkTest, AReadFillsImageAndGridAndWritesOneBackupNamedByTheClock) {
    const std::string image = FixtureImage("three_channels.Pex");
    SimThread sim(MemoryOf(image)); // at line speed, as a radio answers
    w.setPort(sim.path());
    std::vector<double> bars;
    QStringList texts;
    recordProgress(&bars, &texts);
    // The backup and the editors are there before the box: a program ended while it is open keeps both.
    QStringList backupsAtBox;
    bool gridFilledAtBox = false;
    prompter.onShow = [&](const FakePrompter::Shown&) {
        backupsAtBox = backups();
        gridFilledAtBox = !g.text(1, 1).isEmpty();
    };

    w.Read->click();
    ASSERT_TRUE(waitForShown(1));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "读频成功！");
    EXPECT_EQ(backupsAtBox, QStringList{"2026-12-04(9.05.07).rox"});
    EXPECT_TRUE(gridFilledAtBox);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Information);

    EXPECT_EQ(w.memoryText().toStdString(), image);
    for (int r = 1; r <= 3; ++r) EXPECT_FALSE(g.text(r, 1).isEmpty()) << "channel " << r;
    EXPECT_TRUE(g.text(4, 1).isEmpty());
    EXPECT_FALSE(w.MSComm1->isOpen());
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_EQ(w.ProgressText->text(), "");
    EXPECT_EQ(w.link()->transferMode(), TorvLink::Reading); // a finished read stays a read

    ASSERT_EQ(backups(), QStringList{"2026-12-04(9.05.07).rox"});
    QFile archive(env.backupFolder() + "/2026-12-04(9.05.07).rox");
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_EQ(archive.readAll(), QByteArray::fromStdString(image) + "\r\n");
    QFile explanation(env.backupFolder() + "/说明.txt"); // in both languages: the folder outlives the choice
    ASSERT_TRUE(explanation.open(QIODevice::ReadOnly));
    const QString explained = QString::fromUtf8(explanation.readAll());
    EXPECT_TRUE(explained.startsWith("此文件夹由ZR18/ZR420软件生成")) << explained.toStdString();
    EXPECT_TRUE(explained.contains("\r\nThis folder was made by the ZR18/ZR420 programmer")) << explained.toStdString();

    ASSERT_EQ(bars.size(), 1u + 4 + 32 + 1); // the start's 0, steps 1-4, 32 blocks, 100
    EXPECT_EQ((std::vector<double>(bars.begin(), bars.begin() + 6)), (std::vector<double>{0, 2, 4, 6, 8, 10.8125}));
    EXPECT_DOUBLE_EQ(bars[bars.size() - 2], 98);
    EXPECT_DOUBLE_EQ(bars.back(), 100);
    EXPECT_EQ(texts[5], "进度：10%");
    EXPECT_EQ(texts.back(), "进度：100%");
    EXPECT_EQ(sim.Stop().commandLog().size(), 37u);
}

TEST_F(TorvLinkTest, AWriteSendsTheEncodedImageAndTheRadioKeepsItsIdentityBlock) {
    const auto radio = PatternMemory(3);
    SimThread sim(radio, {}, false);
    w.setPort(sim.path());
    w.applyCaptions(Language::English);
    w.setMemoryText(Q(FixtureImage("three_channels.Pex")));
    ASSERT_TRUE(w.decodeImage());
    w.link()->setImageOrigin(OriginOfFile(w.image().value())); // as after Open
    std::vector<double> bars;
    QStringList texts;
    recordProgress(&bars, &texts);

    const std::string encoded = [&] { // Memory after the encode, as Write makes it
        EXPECT_TRUE(w.encodeImage());
        return w.memoryText().toStdString();
    }();
    w.Write1->click();
    ASSERT_TRUE(waitForShown(1));
    // A file made on another radio: this one keeps its own alignment, and the user is told so.
    const std::string own = ImageFromMemory(radio);
    ASSERT_EQ(prompter.texts(),
              QStringList{"Write OK!\n" + Q(AlignmentOutcomeText(AlignmentWrite::KeepRadios, SerialTextOf(own),
                                                                 TrimsIn(own), Language::English))});
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(texts.back(), "Progress:100%");
    EXPECT_FALSE(w.MSComm1->isOpen());

    // What went out is the encoded image with the radio's bytes 0-15 and its alignment.
    Image merged = *Image::FromText(encoded);
    MergeRadioHeader(merged, *HexToBytes(own.substr(0, 32)), "");
    const std::string expected = *KeepRadioAlignment(merged.hex(), own);
    EXPECT_EQ(ImageFromMemory(sim.Stop().memory()), expected);
    EXPECT_TRUE(CheckImage(expected).allHold());
    EXPECT_EQ(w.memoryText().toStdString(), expected); // the editors show what the radio holds
}

// A new serial number goes into the radio only while the Edit box is ticked.
TEST_F(TorvLinkTest, TheNewSerialNumberIsWrittenOnlyWithTheEditBoxTicked) {
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "armed, then unticked");
        prompter.clear();
        const auto radio = PatternMemory(5);
        SimThread sim(radio, {}, false);
        w.setPort(sim.path());
        w.setMemoryText(Q(FixtureImage("three_channels.Pex")));
        ASSERT_TRUE(w.decodeImage());
        w.link()->setImageOrigin(OriginOfFile(w.image().value())); // as after Open
        s.ModifyCheck->setChecked(true);
        s.SerialNOText->setText("AB12");
        s.ModifyCheck_Click(); // arms 4142313230303030303030
        ASSERT_EQ(s.serialNoHex(), "41423132303030303030");
        EXPECT_EQ(w.StatusText->text(), "序列号“AB12”已整理为 AB12000000"); // the box's padding is said
        if (!ticked) s.ModifyCheck->setChecked(false);

        w.Write1->click();
        ASSERT_TRUE(waitForShown(1));
        ASSERT_EQ(prompter.heads(), QStringList{"写频成功！"});
        const std::string written = ImageFromMemory(sim.Stop().memory());
        const std::string radioHex = ImageFromMemory(radio);
        const std::string radioSerial = SerialTextOf(radioHex);
        EXPECT_EQ(prompter.texts().join("").contains(Q("对讲机的序列号现为 AB12000000（原为 " + radioSerial + "）")), ticked)
            << prompter.texts().join("|").toStdString();
        if (ticked) {
            EXPECT_EQ(written.substr(0, 20), "41423132303030303030");
            EXPECT_EQ(written.substr(20, 12), radioHex.substr(20, 12)); // the rest of the radio's block
            EXPECT_EQ(w.memoryText().toStdString(), written);            // the table follows the radio
            EXPECT_EQ(s.SerialNO->text(), "AB12000000");
        } else {
            EXPECT_EQ(written.substr(0, 32), radioHex.substr(0, 32));
        }
        EXPECT_FALSE(s.ModifyCheck->isChecked());
    }
}

TEST_F(TorvLinkTest, ASilentRadioIsRestartedTwiceThenTheQuestionRepeatsOrEndsTheRead) {
    RadioFaults silent;
    silent.silent = true; // the cable still echoes
    SimThread sim(MemoryOf(FixtureImage("three_channels.Pex")), silent, false);
    w.setPort(sim.path());
    w.applyCaptions(Language::English);
    const QString image = w.memoryText();
    prompter.answers = {true, false}; // Yes: a new start with its own two restarts; then No

    w.Read->click();
    ASSERT_TRUE(waitForShown(2, 20000));
    QTest::qWait(1200); // nothing follows the No
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const auto& shown : prompter.shown) {
        EXPECT_EQ(shown.kind, Kind::Question);
        // What failed and what to check, in the interface language, before Yes is chosen.
        EXPECT_EQ(shown.text, "Read failed! Try again?\nthe radio did not answer StartProgram (only the cable's echo "
                              "came back).\nCheck that the radio is switched on, the right model is chosen, and the "
                              "cable's plug is pushed fully into the radio.");
        EXPECT_EQ(shown.title, "Read");
        EXPECT_EQ(shown.icon, PromptIcon::Question);
    }
    // After No the reason stays on the status line.
    EXPECT_EQ(w.StatusText->text(), "Read failed: the radio did not answer StartProgram (only the cable's echo came back)");
    EXPECT_EQ(sim.Stop().framesReceived(), 6); // three StartProgram a user start
    EXPECT_FALSE(w.MSComm1->isOpen());
    EXPECT_FALSE(w.link()->transferRunning());
    EXPECT_EQ(w.memoryText(), image);
    EXPECT_TRUE(gridEmpty());
    EXPECT_FALSE(QDir(env.backupFolder()).exists());
}

// Whatever goes wrong on the line, the failure ends in the question, and No leaves everything as it was.
TEST_F(TorvLinkTest, BadRepliesAndAHangUpLeaveImageEditorsAndFilesAsTheyWere) {
    const auto faulty = [](auto set) {
        RadioFaults f;
        set(f);
        return f;
    };
    // The question names what failed and what to check; after No the status line keeps the reason.
    constexpr const char* kDisturbed = "线路受到干扰：请检查数据线及其插头，让数据线远离天线，然后重试。";
    constexpr const char* kUnplugged = "请检查数据线两端是否插好，以及所选端口是否为数据线的端口。";
    const struct {
        const char* name;
        bool write;
        RadioFaults faults;
        const char* why;
        const char* check;
    } cases[] = {
        {"short replies", false, faulty([](RadioFaults& f) { f.shortReply = true; }), "对StartProgram的应答过短（收到25字节，应为26字节，含回显）", kDisturbed},
        {"long replies", false, faulty([](RadioFaults& f) { f.longReply = true; }), "对StartProgram的应答过长（收到27字节，应为26字节，含回显）", kDisturbed},
        {"block data not digits", false, faulty([](RadioFaults& f) { f.nonDigitData = true; f.faultsFrom = 4; }),
         "对讲机对ProgramRead的应答含有非数字字节", kDisturbed},
        {"a cable without echo", false, faulty([](RadioFaults& f) { f.noEcho = true; }), "对StartProgram的应答过短（收到13字节，应为26字节，含回显）", kDisturbed},
        {"hang-up in the block phase of a read", false, faulty([](RadioFaults& f) { f.hangUpAfter = 10; }),
         "发送StartProgram后没有任何返回，连数据线的回显也没有（请检查数据线和端口）", kUnplugged},
        // A write first reads the radio's five alignment blocks. (The reason is the last restart's.)
        {"hang-up in the block phase of a write", true, faulty([](RadioFaults& f) { f.hangUpAfter = 15; }),
         "发送StartProgram后没有任何返回，连数据线的回显也没有（请检查数据线和端口）", kUnplugged},
    };
    w.setMemoryText(Q(FixtureImage("three_channels.Pex")));
    ASSERT_TRUE(w.decodeImage());
    ASSERT_TRUE(w.encodeImage()); // a write encodes first: start from what that gives
    w.link()->setImageOrigin(OriginOfFile(w.image().value())); // as after Open
    const QString image = w.memoryText();
    const QString channel1 = g.text(1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        SimThread sim(PatternMemory(9), c.faults, false);
        w.setPort(sim.path());
        (c.write ? w.Write1 : w.Read)->click();
        ASSERT_TRUE(waitForShown(1, 20000));
        QTest::qWait(100);
        // A write says what the radio now holds in the question, and again after the No.
        ASSERT_EQ(prompter.shown.size(), c.write ? 2u : 1u) << prompter.texts().join(" | ").toStdString();
        QString asked = QString(c.write ? "写频失败！是否重试" : "读频失败！是否重试？") + "\n" + c.why + "。\n" + c.check;
        if (c.write) {
            const QString holds = "对讲机现在只存有部分新数据（已发送32块中的7块）";
            EXPECT_TRUE(prompter.shown[1].text.startsWith(holds)) << prompter.shown[1].text.toStdString();
            asked += "\n" + prompter.shown[1].text;
        }
        EXPECT_EQ(prompter.shown[0].text, asked);
        EXPECT_EQ(prompter.shown[0].title, c.write ? "写频提示" : "读频提示");
        EXPECT_EQ(w.StatusText->text(), QString(c.write ? "写频失败：" : "读频失败：") + c.why);
        EXPECT_FALSE(w.MSComm1->isOpen());
        EXPECT_EQ(w.memoryText(), image);
        EXPECT_EQ(g.text(1, 1), channel1);
        EXPECT_FALSE(QDir(env.backupFolder()).exists());
    }
}

TEST_F(TorvLinkTest, APortThatCannotBeOpenedShowsNumberZeroWithWhyAndWhatToDo) {
    const struct {
        const char* name;
        Language lang;
        void (TORV::*start)();
        const char* firstLine;
        const char* why;
    } cases[] = {
        {"read", Language::Chinese, &TORV::Read_Click, "打开端口失败，请检查端口！#000",
         "/nonexistent-zrprog-test/ttyX 不存在。"},
        {"write", Language::English, &TORV::Write1_Click, "Open the port failed, please check the port! #000",
         "/nonexistent-zrprog-test/ttyX does not exist."},
        {"memory table write, Chinese only", Language::English, &TORV::内存写频_Click, "打开端口失败，请检查端口！#000",
         "/nonexistent-zrprog-test/ttyX 不存在。"},
    };
    w.setPort("/nonexistent-zrprog-test/ttyX");
    w.link()->setImageOrigin(OriginOfFile(w.image().value())); // as after Open
    const QString image = w.memoryText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        w.applyCaptions(c.lang);
        (w.*c.start)();
        ASSERT_EQ(prompter.shown.size(), 1u);
        const QStringList lines = prompter.shown[0].text.split('\n');
        ASSERT_EQ(lines.size(), 3); // #000, why, and the serial devices there are (or that there are none)
        EXPECT_EQ(lines[0], c.firstLine);
        EXPECT_EQ(lines[1], QString::fromUtf8(c.why));
        EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Critical);
        EXPECT_EQ(w.memoryText(), image);
        EXPECT_FALSE(w.link()->transferRunning());
    }
}

// A command that cannot be handed to the port is reported with its number and text; the watchdog then
// goes its usual way. Here the port is closed under a running read.
TEST_F(TorvLinkTest, ACommandThatCannotBeSentIsReportedWithItsNumberAndText) {
    RadioFaults silent;
    silent.silent = true;
    SimThread sim(PatternMemory(1), silent, false);
    w.setPort(sim.path());
    w.applyCaptions(Language::English);
    w.Read->click();
    ASSERT_TRUE(w.link()->transferRunning());
    w.MSComm1->close();

    ASSERT_TRUE(waitForShown(3, 20000));
    ASSERT_EQ(prompter.shown.size(), 3u);
    for (int k : {0, 1}) {
        EXPECT_EQ(prompter.shown[size_t(k)].text, "Programming instruction error #003:0021000000");
        EXPECT_EQ(prompter.shown[size_t(k)].icon, PromptIcon::Warning);
    }
    EXPECT_EQ(prompter.heads()[2], "Read failed! Try again?");
}

TEST_F(TorvLinkTest, AnAbortStopsARunningReadAndLeavesTheImage) {
    SimThread sim(MemoryOf(FixtureImage("three_channels.Pex")));
    w.setPort(sim.path());
    const QString image = w.memoryText();
    w.Read->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ProgressBar1->value() >= 10; }, 10000)); // in the block phase
    ASSERT_TRUE(w.ProgressText->text().startsWith("进度："));

    w.MsgInterrupt();
    EXPECT_FALSE(w.MSComm1->isOpen());
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_EQ(w.ProgressText->text(), "");
    EXPECT_EQ(w.link()->transferMode(), TorvLink::Idle);
    QTest::qWait(1500); // no watchdog, no restart, no question
    ASSERT_EQ(prompter.texts(), QStringList{"操作已被中止！"});
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(w.memoryText(), image);
    EXPECT_FALSE(QDir(env.backupFolder()).exists());
    EXPECT_LT(sim.Stop().framesReceived(), 37);
}

// Bytes on a port the developer panel opened: with no transfer ever started they abort; after a
// finished read they go to that read, which has nothing more to do with them.
TEST_F(TorvLinkTest, BytesArrivingWhileNoTransferRunsAbortButAfterAReadAreIgnored) {
    SimThread sim(MemoryOf(FixtureImage("three_channels.Pex")), {}, false);
    w.setPort(sim.path());
    const auto frame = FrameBytes("0021000000");
    const QByteArray bytes(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()));
    ASSERT_TRUE(w.MSComm1->open());
    ASSERT_TRUE(w.MSComm1->write(bytes));
    ASSERT_TRUE(waitForShown(1, 5000));
    QTest::qWait(200);
    EXPECT_EQ(prompter.texts(), QStringList{"操作已被中止！"});
    EXPECT_FALSE(w.MSComm1->isOpen());

    prompter.clear();
    w.Read->click();
    ASSERT_TRUE(waitForShown(1));
    ASSERT_EQ(prompter.texts(), QStringList{"读频成功！"});
    const QString image = w.memoryText();
    ASSERT_TRUE(w.MSComm1->open());
    ASSERT_TRUE(w.MSComm1->write(bytes));
    QTest::qWait(500);
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(w.MSComm1->isOpen());
    EXPECT_EQ(w.memoryText(), image);
    EXPECT_EQ(w.link()->transferMode(), TorvLink::Reading);
}

TEST_F(TorvLinkTest, TheMemoryTableIsWrittenAsItStandsAndAnInvalidOneNeverReachesThePort) {
    SimThread sim(PatternMemory(1), {}, false);
    w.setPort(sim.path());

    w.setMemoryText("0123ABCD");
    w.内存写频_Click();
    EXPECT_EQ(prompter.texts(), QStringList{Q(InvalidImageText(Language::Chinese))});
    EXPECT_FALSE(w.MSComm1->isOpen());
    EXPECT_EQ(w.memoryText(), "0123ABCD");

    // A table of bytes no encoder would leave alone (checksums of nothing): asked first, then it goes out
    // unchanged but for the radio's identity and, its serial number being another's, the radio's own alignment.
    prompter.clear();
    const std::string table = ImageFromMemory(PatternMemory(7));
    w.setMemoryText(Q(table.substr(0, 500) + "\r\n" + table.substr(500)));
    w.内存写频_Click(); // No
    EXPECT_EQ(prompter.texts(), QStringList{kDamagedImageQuestion.chinese});
    EXPECT_FALSE(w.MSComm1->isOpen());
    prompter.clear();
    prompter.answers = {true};
    w.内存写频_Click();
    ASSERT_TRUE(waitForShown(2));
    EXPECT_EQ(prompter.heads(), (QStringList{kDamagedImageQuestion.chinese, "写频成功！"}));
    const std::string written = ImageFromMemory(sim.Stop().memory());
    Image merged = *Image::FromText(table);
    MergeRadioHeader(merged, *HexToBytes(ImageFromMemory(PatternMemory(1)).substr(0, 32)), "");
    const std::string expected = *KeepRadioAlignment(merged.hex(), ImageFromMemory(PatternMemory(1)));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(w.memoryText().toStdString(), expected); // not encoded; the editors show what the radio holds
}

TEST_F(TorvLinkTest, ReadWriteAndARestoreOfTheRecoveryWindowNeverShareTheLine) {
    RadioFaults silent;
    silent.silent = true;
    SimThread sim(PatternMemory(1), silent, false);
    w.setPort(sim.path());
    QDir().mkpath(env.backupFolder());
    {
        QFile f(env.backupFolder() + "/2026-12-04(9.05.07).rox");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(ImageFromMemory(PatternMemory(4))) + "\r\n");
    }
    w.Recovery_Click();
    auto* recovery = qobject_cast<ZR18ReBak*>(w.recoveryWindow.data());
    ASSERT_NE(recovery, nullptr);
    const auto found = recovery->File1->findItems("2026-12-04(9.05.07).rox", Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    recovery->File1->setCurrentItem(found.front());
    recovery->File1_Click();

    w.Read->click(); // a read waiting for the silent radio
    ASSERT_TRUE(w.link()->transferRunning());
    recovery->StartRecovery->click();
    EXPECT_EQ(prompter.texts(), QStringList{"正在读写频，请等待完成后再恢复！"});
    EXPECT_FALSE(recovery->restoreRunning());

    prompter.clear();
    w.MsgInterrupt();
    prompter.answers = {true}; // the backup's checksums do not hold: send it anyway
    recovery->StartRecovery->click(); // now the restore runs
    ASSERT_TRUE(recovery->restoreRunning());
    EXPECT_EQ(w.link()->transferMode(), TorvLink::Restoring);
    prompter.clear();
    w.Read->click();
    w.Write1->click();
    EXPECT_EQ(prompter.texts(), (QStringList{kRestoreBusyText.chinese, kRestoreBusyText.chinese}));
    EXPECT_TRUE(recovery->restoreRunning());
    EXPECT_TRUE(w.MSComm1->isOpen());
    prompter.answers = {true}; // stop the restore
    recovery->close();
    EXPECT_FALSE(w.MSComm1->isOpen());
}

TEST_F(TorvLinkTest, ComChoosesThePortAndClosesAnOpenOneFirst) {
    SimThread sim(PatternMemory(1), {}, false);
    w.setPort(sim.path()); // --port: any device, shown selected in Com
    EXPECT_EQ(w.Com->currentText(), sim.path());
    ASSERT_TRUE(w.MSComm1->open());

    w.setPort("/dev/ttyS11"); // another entry: the open port is closed first
    EXPECT_FALSE(w.MSComm1->isOpen());
    EXPECT_EQ(w.MSComm1->portName(), "ttyS11");
    EXPECT_EQ(w.Com->currentText(), "/dev/ttyS11");
    w.setPort(sim.path());
    EXPECT_EQ(w.Com->findText(sim.path()), w.Com->currentIndex()); // listed once
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TorvLinkTest, PortInputTakesANumberRefusesTextAndIgnoresAnEmptyAnswer) {
    SimThread sim(PatternMemory(1), {}, false);
    w.setPort(sim.path());
    const QString simName = w.MSComm1->portName();
    ASSERT_TRUE(w.MSComm1->open());

    prompter.inputs = {std::nullopt, QString(), QString("abc")};
    w.ComSet_Click(); // cancelled
    w.ComSet_Click(); // nothing typed
    EXPECT_TRUE(w.MSComm1->isOpen());
    w.ComSet_Click();
    ASSERT_EQ(prompter.shown.size(), 4u);
    EXPECT_EQ(prompter.shown[0].text, "请输入纯数字的端口号，比如COM2就直接输入2");
    EXPECT_EQ(prompter.shown[3].text, "您输入的不是纯数字！");
    EXPECT_EQ(prompter.shown[3].icon, PromptIcon::None);
    EXPECT_TRUE(w.MSComm1->isOpen());
    EXPECT_EQ(w.MSComm1->portName(), simName);
    EXPECT_EQ(w.Com->currentText(), sim.path());

    prompter.clear();
    prompter.inputs = {QString("0")}; // a number the port control does not take: closed, nothing said
    w.ComSet_Click();
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_FALSE(w.MSComm1->isOpen());
    EXPECT_EQ(w.MSComm1->portName(), simName);

    ASSERT_TRUE(w.MSComm1->open());
    prompter.inputs = {QString("7"), QString("33")};
    w.ComSet_Click();
    EXPECT_FALSE(w.MSComm1->isOpen());
    EXPECT_EQ(w.MSComm1->portName(), "ttyS6"); // COM7: the seventh UART
    EXPECT_EQ(w.Com->currentText(), "/dev/ttyS6");
    w.ComSet_Click();
    EXPECT_EQ(w.MSComm1->portName(), "ttyS32");
    EXPECT_EQ(w.Com->currentText(), "/dev/ttyS32");

    // A device path, as a USB cable or a virtual radio has, is taken as typed.
    prompter.clear();
    prompter.inputs = {" " + sim.path() + " "};
    w.ComSet_Click();
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(w.MSComm1->portName(), simName);
    EXPECT_EQ(w.Com->currentText(), sim.path());
    EXPECT_TRUE(w.MSComm1->open());
}

// The port list on Linux: the serial devices that exist, USB cables first, as the system lists them
// (a fixed list here in place of the machine's).
struct FakePorts {
    std::vector<std::string> devices;
    FakePorts(std::vector<std::string> d) : devices(std::move(d)) {
        TorvLink::setPortLister([this] { return devices; });
    }
    ~FakePorts() { TorvLink::setPortLister({}); }
};

QStringList Entries(const QComboBox& com) {
    QStringList out;
    for (int i = 0; i < com.count(); ++i) out << com.itemText(i);
    return out;
}

TEST(TorvPortList, ShowsTheDevicesThereUsbFirstAndAddsACablePluggedInLater) {
    FilesTestEnv env;
    FakePrompter prompter;
    FakePorts ports({"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyUSB0"});
    TORV w(prompter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Com->count() > 0; }, 10000));
    EXPECT_EQ(Entries(*w.Com), (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyS0"}));
    EXPECT_EQ(w.Com->currentText(), "/dev/ttyUSB0"); // the first cable is chosen as COM1 was
    EXPECT_EQ(w.MSComm1->portName(), "ttyUSB0");

    w.Com->setCurrentIndex(w.Com->findText("/dev/ttyACM0"));
    ports.devices = {"/dev/ttyUSB2", "/dev/ttyS0"}; // one cable plugged in, two pulled out
    QTest::mouseClick(w.Com, Qt::LeftButton);          // opening the list looks again
    w.Com->hidePopup();
    EXPECT_EQ(Entries(*w.Com), (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyACM0", "/dev/ttyS0"}));
    EXPECT_EQ(w.Com->currentText(), "/dev/ttyACM0");
    EXPECT_EQ(w.MSComm1->portName(), "ttyACM0");

    prompter.inputs = {QString("3")}; // a number keeps its meaning: the third UART
    w.ComSet_Click();
    EXPECT_EQ(w.MSComm1->portName(), "ttyS2");
    EXPECT_EQ(w.Com->currentText(), "/dev/ttyS2");
    EXPECT_EQ(w.Com->findText("/dev/ttyS2"), w.Com->count() - 1); // in its place, after ttyS0
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST(TorvPortList, TheLookBesideTheStartUpNeverMovesAPortSetBeforeItAnswers) {
    FilesTestEnv env;
    FakePrompter prompter;
    FakePorts ports({"/dev/ttyUSB0"});
    TORV w(prompter);
    w.MSComm1->setPortName("/dev/pts/9"); // as the recovery window's tests and the developer panel do
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Com->count() > 0; }, 10000));
    EXPECT_EQ(w.MSComm1->portName(), "pts/9"); // the serial library's short name
    EXPECT_EQ(w.Com->currentIndex(), -1);
}

TEST(TorvPortList, WithNoSerialDeviceReadSaysNoPortIsChosen) {
    FilesTestEnv env;
    FakePrompter prompter;
    FakePorts ports({});
    TORV w(prompter);
    w.English_Click();
    QTest::qWait(50); // the look beside the start-up has answered
    EXPECT_EQ(w.Com->count(), 0);
    w.Read->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The next line lists the machine's own devices, or says to plug the cable in.
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Open the port failed, please check the port! #000\nNo port is chosen.\n"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(w.link()->transferMode(), TorvLink::Idle);
}

// A dealer with both models on the bench: the radio's serial number says which one it is.
TEST_F(TorvLinkTest, AReadOfTheOtherModelSaysSoAndOffersToSwitch) {
    const struct {
        const char* serial;
        const char* chosen;
        bool asked;
        bool answer;
        const char* modelAfter;
    } cases[] = {
        {"ZR42000001", "ZR18", true, true, "ZR420"},
        {"ZR18000001", "ZR420", true, false, "ZR420"},
        {"ZR18000001", "ZR18", false, false, "ZR18"},
        {"AB12000000", "ZR420", false, false, "ZR420"}, // a serial naming no model says nothing
    };
    for (const auto& c : cases) {
        Sections sections = ReadDistinguish(Fixture("three_channels.Pex"));
        for (int i = 0; i < 10; ++i) sections.identity[size_t(i)] = uint8_t(c.serial[i]);
        SimThread sim(AssembleImage(sections).bytes, {}, false);
        w.setPort(sim.path());
        w.Model->setCurrentText(c.chosen);
        prompter.clear();
        prompter.answers = {c.answer};
        w.Read->click();
        ASSERT_TRUE(waitForShown(c.asked ? 2 : 1)) << c.serial;
        QTest::qWait(50);
        EXPECT_EQ(prompter.shown[0].text, "读频成功！");
        ASSERT_EQ(prompter.shown.size(), c.asked ? 2u : 1u) << c.serial;
        if (c.asked) {
            EXPECT_EQ(prompter.shown[1].kind, Kind::Question);
            EXPECT_EQ(prompter.shown[1].text, QString("读到的对讲机是%1（机身编号%2），而所选型号是%3。是否将型号改为%1？")
                                                  .arg(c.serial[2] == '4' ? "ZR420" : "ZR18", c.serial, c.chosen));
        }
        EXPECT_EQ(w.Model->currentText(), c.modelAfter) << c.serial;
        EXPECT_EQ(s.SerialNO->text(), c.serial);
    }
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(TorvLinkTest, OnlineUpdateOpensTheConfiguredPage) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("zrtest", &catcher, "open");
    QSettings().setValue("update/url", "zrtest://updates.example/zr18");
    w.UpLoad->trigger();
    QDesktopServices::unsetUrlHandler("zrtest");
    QSettings().remove("update/url");
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("zrtest://updates.example/zr18")});
    EXPECT_TRUE(prompter.shown.empty());
}

// With no browser on the machine the address is shown, for the user to copy, in the interface language.
TEST_F(TorvLinkTest, OnlineUpdateWithoutABrowserShowsTheAddress) {
    QSettings().setValue("update/url", "https://updates.example/zr18");
    QList<QUrl> tried;
    w.link()->openUrl = [&](const QUrl& url) {
        tried << url;
        return false;
    };
    w.UpLoad->trigger();
    w.applyCaptions(Language::English);
    w.UpLoad->trigger();
    QSettings().remove("update/url");
    EXPECT_EQ(tried.size(), 2);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "无法打开浏览器。请在浏览器中打开以下地址查看更新：\nhttps://updates.example/zr18");
    EXPECT_EQ(prompter.shown[1].text,
              "No web browser could be started. Open this address in a browser to look for updates:\nhttps://updates.example/zr18");
}


// Whose alignment a Write puts into the radio: built-in data and another radio's file leave the radio its
// own trims (no question any more: the rule covers it); Program > Write with Alignment puts this data's in;
// data read from this very radio goes in as it is. Each time the message says which happened.
TEST_F(TorvLinkTest, TheRadioKeepsItsOwnAlignmentUnlessTheDataIsItsOwnOrTheUserChoseTheDatas) {
    const auto radio = MemoryOf(FixtureImage("three_channels.Pex"));
    const std::string own = ImageFromMemory(radio), serial = SerialTextOf(own);
    auto sim = std::make_unique<SimThread>(radio, RadioFaults{}, false);
    // The radio as it is now; it keeps serving from there.
    auto radioNow = [&] {
        const std::string now = ImageFromMemory(sim->Stop().memory());
        sim = std::make_unique<SimThread>(MemoryOf(now), RadioFaults{}, false);
        w.setPort(sim->path());
        return now;
    };
    w.setPort(sim->path());
    w.applyCaptions(Language::English);
    g.setText(1, 1, "446.00625"); // one channel typed into a fresh window: built-in data otherwise
    s.Power[2]->setCurrentIndex(12); // a trim changed on screen

    w.Write1->click();
    ASSERT_TRUE(waitForShown(1));
    EXPECT_EQ(prompter.texts(), QStringList{"Write OK!\n" + Q(AlignmentOutcomeText(AlignmentWrite::KeepRadios, serial,
                                                                                     TrimsIn(own), Language::English))});
    std::string now = radioNow();
    EXPECT_EQ(now.substr(36, 90), own.substr(36, 90)); // bytes 18-62: the radio's trims and calibration
    EXPECT_EQ(now.substr(2 * 81, 2), own.substr(2 * 81, 2));
    EXPECT_EQ(g.text(1, 1), "446.00625"); // and it took the channel
    EXPECT_TRUE(CheckImage(now).allHold());
    EXPECT_EQ(s.Power[2]->currentText(), Q(std::to_string(TrimsIn(own).power[2]))); // the editors follow the radio

    // The explicit choice: this data's alignment goes in.
    prompter.clear();
    w.applyCaptions(Language::Chinese);
    s.Power[2]->setCurrentIndex(12);
    QAction* writeAlignment = w.findChild<QAction*>("WriteAlignment");
    ASSERT_TRUE(writeAlignment);
    EXPECT_EQ(writeAlignment->text(), "写频（含校准值）");
    writeAlignment->trigger();
    ASSERT_TRUE(waitForShown(1));
    now = radioNow();
    EXPECT_EQ(TrimsIn(now).power[2], 12);
    EXPECT_EQ(prompter.texts(), QStringList{"写频成功！\n" + Q(AlignmentOutcomeText(AlignmentWrite::ImagesByChoice, serial,
                                                                                     TrimsIn(now), Language::Chinese))});

    // Read from this very radio: written as it is, a trim edited on purpose included.
    prompter.clear();
    w.Read->click();
    ASSERT_TRUE(waitForShown(1));
    prompter.clear();
    s.Power[0]->setCurrentIndex(7);
    w.Write1->click();
    ASSERT_TRUE(waitForShown(1));
    now = radioNow();
    EXPECT_EQ(TrimsIn(now).power[0], 7);
    EXPECT_EQ(prompter.texts(), QStringList{"写频成功！\n" + Q(AlignmentOutcomeText(AlignmentWrite::AsIs, serial,
                                                                                     TrimsIn(now), Language::Chinese))});
}

// A write that stops after blocks went out says so, in the interface language, and names the backup this
// run made of this very radio, or says plainly that none is known (older backups of the same serial
// number are never named); one that stops before any block says the radio is unchanged.
TEST_F(TorvLinkTest, AStoppedWriteSaysWhatTheRadioNowHolds) {
    const auto radio = PatternMemory(9);
    QDir().mkpath(env.backupFolder());
    for (const char* name : {"2026-12-01(8.00.00).rox", "2026-12-03(8.00.00).rox"}) {
        QFile f(env.backupFolder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(ImageFromMemory(radio)) + "\r\n");
    }
    { // newer, but another radio
        QFile f(env.backupFolder() + "/2026-12-05(8.00.00).rox");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(ImageFromMemory(PatternMemory(2))) + "\r\n");
    }
    w.setMemoryText(Q(FixtureImage("three_channels.Pex")));
    ASSERT_TRUE(w.decodeImage());
    w.link()->setImageOrigin(OriginOfFile(w.image().value())); // as after Open
    const QString thisRun = QDir(env.backupFolder()).filePath("2026-12-04(9.05.07).rox");

    struct Case {
        const char* name;
        int hangUpAfter;
        Language lang;
        QString says;
    } cases[] = {
        {"dead in the blocks", 12, Language::English,
         "The radio now holds part of the image (4 of 32 blocks were sent) and may not work. Write again. No backup "
         "of this radio was made in this run, so none is named (a backup found by serial number alone may be another "
         "radio's)."},
        {"dead before the blocks", 3, Language::Chinese, "对讲机未被改写（尚未写入任何数据）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        w.applyCaptions(c.lang);
        RadioFaults faults;
        faults.hangUpAfter = c.hangUpAfter;
        SimThread sim(radio, faults, false);
        w.setPort(sim.path());
        w.Write1->click();
        ASSERT_TRUE(waitForShown(2, 20000)) << prompter.texts().join(" | ").toStdString();
        EXPECT_EQ(prompter.heads()[0], c.lang == Language::English ? "Write failed! Try again?" : "写频失败！是否重试");
        EXPECT_TRUE(prompter.shown[0].text.endsWith("\n" + c.says)) << prompter.shown[0].text.toStdString(); // before Yes
        EXPECT_EQ(prompter.shown[1].text, c.says);
    }

    // After a read of this radio in this run, its backup is the one named: here when the write is aborted in
    // its block phase (the abort message, then the sentence).
    prompter.clear();
    w.applyCaptions(Language::English);
    SimThread sim(radio); // at line speed
    w.setPort(sim.path());
    w.Read->click();
    ASSERT_TRUE(waitForShown(1));
    ASSERT_TRUE(QFile::exists(thisRun));
    prompter.clear();
    prompter.answers = {true}; // this pattern radio fails its checks: the write asks first
    w.Write1->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    prompter.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ProgressBar1->value() >= 20; }, 10000));
    w.MsgInterrupt();
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "The operation was stopped!");
    EXPECT_TRUE(prompter.shown[1].text.startsWith("The radio now holds part of the image (")) << prompter.shown[1].text.toStdString();
    EXPECT_TRUE(prompter.shown[1].text.endsWith("or restore the backup this run made of this radio: " + thisRun))
        << prompter.shown[1].text.toStdString();
}

// "Write failed! Try again?" says what failed and what the radio holds before Yes is chosen; Yes starts
// afresh: the radio's identity and alignment are read again, and the radio gets the editors' data with
// its own identity block and alignment, as a first attempt would have given it.
TEST_F(TorvLinkTest, AWriteRetryIsAskedWithTheRadiosStateAndReadsTheRadioAgain) {
    const auto radio = PatternMemory(3);
    const std::string own = ImageFromMemory(radio);
    w.applyCaptions(Language::English);
    w.setMemoryText(Q(FixtureImage("three_channels.Pex")));
    ASSERT_TRUE(w.decodeImage());
    w.link()->setImageOrigin(OriginOfFile(w.image().value())); // as after Open
    ASSERT_TRUE(w.encodeImage());
    const std::string encoded = w.memoryText().toStdString();
    RadioFaults faults; // silent from the third block written through both restarts; the Yes finds it back
    faults.silent = true;
    faults.faultsFrom = 11;
    faults.faultsTo = 14;
    SimThread sim(radio, faults, false);
    w.setPort(sim.path());
    prompter.answers = {true};
    // While the question is open the port and the model are still the write's: a change is refused.
    const QString model = w.Model->currentText(), port = w.MSComm1->portName();
    bool tried = false;
    prompter.onShow = [&](const FakePrompter::Shown& shown) {
        if (shown.kind != Kind::Question || std::exchange(tried, true)) return;
        prompter.inputs = {QStringLiteral("7")};
        w.ComSet->trigger();
        w.Model->setCurrentIndex(w.Model->currentIndex() == 0 ? 1 : 0);
    };

    w.Write1->click();
    ASSERT_TRUE(waitForShown(4, 20000)) << prompter.texts().join(" | ").toStdString();
    const QString busy = Q(TransferBusyText(Language::English));
    EXPECT_EQ(prompter.texts().mid(1, 2), (QStringList{busy, busy}));
    EXPECT_EQ(w.MSComm1->portName(), port);
    EXPECT_EQ(w.Model->currentText(), model);
    prompter.shown.erase(prompter.shown.begin() + 1, prompter.shown.begin() + 3);
    EXPECT_EQ(prompter.shown[0].text.toStdString(),
              "Write failed! Try again?\nthe radio did not answer StartProgram (only the cable's echo came back).\n"
              "Check that the radio is switched on, the right model is chosen, and the cable's plug is pushed fully "
              "into the radio.\n"
              "The radio now holds part of the image (3 of 32 blocks were sent) and may not work. Write again. No "
              "backup of this radio was made in this run, so none is named (a backup found by serial number alone "
              "may be another radio's).");
    EXPECT_EQ(prompter.heads()[1], "Write OK!");

    const VirtualRadio& after = sim.Stop();
    const auto count = [&](const std::string& text) {
        return std::count(after.commandLog().begin(), after.commandLog().end(), text);
    };
    EXPECT_EQ(count(CommandText(Command::ReadModel)), 2);
    EXPECT_EQ(count(CommandText(Command::ProgramRead, kAlignmentFirstBlock)), 2);
    Image merged = *Image::FromText(encoded);
    MergeRadioHeader(merged, *HexToBytes(own.substr(0, 32)), "");
    const std::string expected = *KeepRadioAlignment(merged.hex(), own);
    EXPECT_EQ(ImageFromMemory(after.memory()), expected);
}

// After New, Write and Save name the table's gaps in the same words; Yes shows in the table what was
// filled in, the frequencies the question named.
TEST_F(TorvLinkTest, WriteAndSaveNameEveryGapAlikeAndTheTableShowsWhatWasFilled) {
    SimThread sim(PatternMemory(1), {}, false);
    w.setPort(sim.path());
    w.NewData->trigger();
    g.setText(5, 1, "146.52000"); // channels 1-4 empty
    prompter.saveName = env.path() + "/gaps.Pex";

    prompter.answers = {false};
    w.Write1->click();
    prompter.answers = {false};
    w.Save->click();
    ASSERT_EQ(prompter.shown.size(), 4u) << prompter.texts().join(" | ").toStdString();
    const QString asked = prompter.shown[0].text;
    EXPECT_TRUE(asked.startsWith("信道1、2、3、4不能为空！\r\n")) << asked.toStdString();
    EXPECT_EQ(prompter.shown[2].text, asked);
    EXPECT_EQ(prompter.texts()[1], "操作已被中止！");
    EXPECT_EQ(sim.Stop().commandLog().size(), 0u);

    prompter.clear();
    prompter.answers = {true};
    w.Save->click();
    EXPECT_EQ(prompter.heads().back(), "存档成功！");
    for (int r = 1; r <= 4; ++r) {
        EXPECT_FALSE(g.text(r, 1).isEmpty()) << r;
        EXPECT_TRUE(asked.contains("信道" + QString::number(r) + " " + g.text(r, 1))) << r;
    }
    EXPECT_EQ(g.text(5, 1), "146.52000");
}

// Only a read of this very radio makes the data its own. A write of another radio's file that fails after
// the radio's identity was read leaves the data as it was (its serial number too), and the next write
// keeps the radio's alignment.
TEST_F(TorvLinkTest, AFailedWriteNeverMakesAnotherRadiosFileThisRadios) {
    const auto radio = PatternMemory(3);
    const std::string own = ImageFromMemory(radio), file = FixtureImage("three_channels.Pex");
    w.setMemoryText(Q(file));
    ASSERT_TRUE(w.decodeImage());
    w.link()->setImageOrigin(OriginOfFile(test::Img(file))); // as after Open
    w.applyCaptions(Language::English);
    {
        RadioFaults faults;
        faults.hangUpAfter = 4; // the identity block read, then the line goes dead
        SimThread sim(radio, faults, false);
        w.setPort(sim.path());
        prompter.answers = {false}; // Write failed! Try again? No
        w.Write1->click();
        ASSERT_TRUE(waitForShown(2, 20000)) << prompter.texts().join(" | ").toStdString();
        EXPECT_EQ(sim.Stop().memory(), radio);
    }
    EXPECT_EQ(s.SerialNO->text(), "ZR18000001");
    EXPECT_EQ(w.memoryText().toStdString().substr(0, 20), file.substr(0, 20));
    EXPECT_EQ(w.link()->imageOrigin(), OriginOfFile(test::Img(file)));

    prompter.clear();
    SimThread sim(radio, {}, false);
    w.setPort(sim.path());
    w.Write1->click();
    ASSERT_TRUE(waitForShown(1));
    const std::string now = ImageFromMemory(sim.Stop().memory());
    EXPECT_EQ(prompter.texts(), QStringList{"Write OK!\n" + Q(AlignmentOutcomeText(AlignmentWrite::KeepRadios,
                                                                                    SerialTextOf(own), TrimsIn(own),
                                                                                    Language::English))});
    EXPECT_EQ(now.substr(36, 80), own.substr(36, 80)); // bytes 18-57: the radio's trims and calibration
    EXPECT_EQ(TrimsIn(now), TrimsIn(own));
}

// A radio whose own memory fails its checks: the read says which, and Write and Save ask first as for a
// damaged file (No, the default, sends and saves nothing).
TEST_F(TorvLinkTest, AReadOfADamagedRadioSaysWhichChecksFailAndItsWriteAndSaveAsk) {
    std::string image = FixtureImage("three_channels.Pex");
    image[2 * 30] = image[2 * 30] == '0' ? '1' : '0'; // a calibration byte: the alignment checksum fails
    SimThread sim(MemoryOf(image), {}, false);
    w.setPort(sim.path());
    w.applyCaptions(Language::English);
    w.Read->click();
    ASSERT_TRUE(waitForShown(1));
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Read OK!\nThe radio's memory fails its checks: the alignment checksum"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(w.memoryText().toStdString(), image); // the read is exact

    for (QPushButton* command : {w.Write1, w.Save}) {
        prompter.clear();
        prompter.answers = {false};
        command->click();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].defaultNo);
        EXPECT_TRUE(prompter.shown[0].text.startsWith(
            "This data failed its checks when it was read from the radio: the alignment checksum"))
            << prompter.shown[0].text.toStdString();
    }
    EXPECT_EQ(sim.Stop().memory(), MemoryOf(image));
}

// The serial number written is the one in the box at the moment of the write; an empty box arms nothing;
// after a write the editors show what the radio holds.
TEST_F(TorvLinkTest, SerialNumberWrittenIsTheOneOnScreenAndTheEditorsFollowTheRadio) {
    w.setMemoryText(Q(FixtureImage("three_channels.Pex")));
    ASSERT_TRUE(w.decodeImage());
    w.link()->setImageOrigin(OriginOfFile(w.image().value())); // as after Open

    // Ticking Edit with an empty box is refused and said.
    s.SerialNOText->clear();
    s.ModifyCheck->setChecked(true);
    s.ModifyCheck_Click();
    EXPECT_FALSE(s.ModifyCheck->isChecked());
    EXPECT_EQ(s.serialNoHex(), "");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Warning);

    // Armed with one number, the box then changed without leaving it: the menu's Write sends the box.
    prompter.clear();
    {
        SimThread sim(PatternMemory(5), {}, false);
        w.setPort(sim.path());
        s.SerialNOText->setText("ABCDFXY7");
        s.ModifyCheck->setChecked(true);
        s.ModifyCheck_Click();
        s.SerialNOText->setText("ZZZ9");
        w.WriteData->trigger();
        ASSERT_TRUE(waitForShown(1));
        EXPECT_EQ(prompter.heads(), QStringList{"写频成功！"});
        EXPECT_EQ(ImageFromMemory(sim.Stop().memory()).substr(0, 20), "5A5A5A39303030303030");
        EXPECT_EQ(s.SerialNO->text(), "ZZZ9000000");
    }
    // Edit off: the radio keeps its own serial number, and the window shows that one.
    prompter.clear();
    const auto radio = PatternMemory(6);
    SimThread sim(radio, {}, false);
    w.setPort(sim.path());
    w.Write1->click();
    ASSERT_TRUE(waitForShown(1));
    EXPECT_EQ(prompter.heads(), QStringList{"写频成功！"});
    EXPECT_EQ(w.memoryText().toStdString().substr(0, 32), ImageFromMemory(radio).substr(0, 32));
    EXPECT_EQ(ImageFromMemory(sim.Stop().memory()), w.memoryText().toStdString());
}

// While a transfer runs, nothing may change the image it is sending or reading into.
TEST_F(TorvLinkTest, CommandsThatChangeTheImageAreRefusedWhileATransferRuns) {
    RadioFaults silent;
    silent.silent = true;
    SimThread sim(PatternMemory(1), silent, false);
    w.setPort(sim.path());
    prompter.openName = QStringLiteral(ZR_FIXTURES "/three_channels.Pex");
    w.Read->click();
    ASSERT_TRUE(w.link()->transferRunning());
    const QString image = w.memoryText();
    const QString busy = Q(TransferBusyText(Language::Chinese));
    w.Open1->click();
    w.Clean->click();
    w.Read->click();
    w.Write1->click();
    w.RandomFreCommand->click();
    EXPECT_EQ(prompter.texts(), (QStringList{busy, busy, busy, busy, busy}));
    EXPECT_EQ(w.memoryText(), image);
    w.MsgInterrupt();
    prompter.clear();
    w.Open1->click(); // and accepted again once it has stopped
    EXPECT_EQ(prompter.texts().last(), "读取存档成功！");
}

// Bytes left in the port from before (an aborted exchange) are dropped when a transfer starts: the read
// runs through at once, without a restart.
TEST_F(TorvLinkTest, ATransferStartsWithoutWhatWasWaitingInThePort) {
    const auto radio = MemoryOf(FixtureImage("three_channels.Pex"));
    SimThread sim(radio, {}, false);
    w.setPort(sim.path());
    ASSERT_TRUE(w.MSComm1->open());
    const auto frame = FrameBytes("0021000000"); // an old StartProgram: echo and reply come back
    ASSERT_TRUE(w.MSComm1->write(QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()))));
    QThread::msleep(300); // they arrive without the event loop taking them
    int restarts = 0;
    QObject::connect(w.link()->driver(), &TransferDriver::restarting, &w, [&] { ++restarts; });
    w.Read->click();
    ASSERT_TRUE(waitForShown(1));
    EXPECT_EQ(prompter.texts(), QStringList{"读频成功！"});
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(w.memoryText().toStdString(), ImageFromMemory(radio));
}

// The signalling windows never store a copy older than the image: a new image closes them.
// One bit of channel 5's receive frequency flipped in a 16-channel archive: its checks fail.
QString DamagedArchive(const FilesTestEnv& env) {
    std::string image = DefaultImage().hex();
    const size_t at = 2 * size_t(kChannelSectionStart + kSectionHeadBytes + 4 * kChannelRecordBytes + 3) + 1;
    image[at] = image[at] == '0' ? '1' : '0';
    const QString path = env.path() + "/damaged.Rox";
    EXPECT_TRUE(SaveImageFile(path, image));
    return path;
}

TEST_F(TorvLinkTest, AFileWhoseChecksFailOpensOnlyWhenAskedAndItsWriteAsksUntilEditedAndConfirmed) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString damaged = DamagedArchive(env);
    const QString before = w.memoryText();
    SimThread sim(PatternMemory(3), {}, false);
    w.setPort(sim.path());
    auto write = [&](bool answer) {
        prompter.clear();
        prompter.answers = {answer};
        w.Write1->click();
        if (answer) {
            EXPECT_TRUE(waitForShown(2)) << prompter.texts().join('|').toStdString();
        }
        return prompter.texts();
    };

    // Open: which checks fail, and No (the default) opens nothing.
    prompter.openName = damaged;
    prompter.answers = {false};
    w.Open1->click();
    ASSERT_EQ(prompter.shown.size(), 2u); // the dialog, the question
    EXPECT_EQ(prompter.shown[1].kind, Kind::Question);
    EXPECT_TRUE(prompter.shown[1].text.contains("该文件未通过检查：信道区校验和、整体校验和"))
        << prompter.shown[1].text.toStdString();
    EXPECT_EQ(w.memoryText(), before);

    // Yes opens it as it is, marked damaged.
    prompter.clear();
    prompter.answers = {true};
    w.Open1->click();
    ASSERT_EQ(prompter.texts().last(), "读取存档成功！");
    EXPECT_FALSE(FailingChecks(w.memoryText().toStdString()).empty());

    // Write asks; No sends nothing and does not touch the port.
    const QStringList refused = write(false);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains("此数据打开时未通过检查：信道区校验和、整体校验和")) << refused[0].toStdString();
    EXPECT_FALSE(w.MSComm1->isOpen());
    // Yes without an edit writes, and the next Write asks again.
    EXPECT_EQ(write(true).last().section(QLatin1Char('\n'), 0, 0), "写频成功！");
    EXPECT_TRUE(write(false)[0].contains("此数据打开时未通过检查"));

    // Edited (channel 5 mended) and confirmed once: the mark is gone.
    typeIntoCell(5, 1, "440.06250");
    const QStringList confirmed = write(true);
    EXPECT_TRUE(confirmed[0].contains("请确认已检查并改正数据")) << confirmed[0].toStdString();
    EXPECT_EQ(confirmed.last().section(QLatin1Char('\n'), 0, 0), "写频成功！");
    prompter.clear();
    w.Write1->click();
    ASSERT_TRUE(waitForShown(1));
    EXPECT_EQ(prompter.heads(), QStringList{"写频成功！"});
    EXPECT_EQ(ImageFromMemory(sim.Stop().memory()).substr(2 * 200, 8), w.memoryText().toStdString().substr(2 * 200, 8));

    // Undoing the edit brings the mark back with the state it belongs to.
    w.undoHistory()->undo();
    EXPECT_TRUE(w.link()->imageOrigin().damage.damaged());
    EXPECT_FALSE(w.link()->imageOrigin().damage.edited);
}

// A box that reads 0 while 修改 is ticked: the write asks for that very number first.
TEST_F(TorvLinkTest, AnAllZeroSerialNumberGoesIntoARadioOnlyWhenConfirmedForTheWrite) {
    const auto radio = PatternMemory(3);
    SimThread sim(radio, {}, false);
    w.setPort(sim.path());
    w.setMemoryText(Q(FixtureImage("three_channels.Pex")));
    ASSERT_TRUE(w.decodeImage());
    w.link()->setImageOrigin(OriginOfFile(w.image().value())); // as after Open
    s.ModifyCheck->setChecked(true); // ticked before the box was changed, with no click since
    s.SerialNOText->setText("0");

    prompter.answers = {false};
    w.Write1->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("改为 0000000000 吗")) << prompter.shown[0].text.toStdString();
    EXPECT_FALSE(s.ModifyCheck->isChecked());
    EXPECT_FALSE(w.MSComm1->isOpen());

    prompter.clear();
    s.ModifyCheck->setChecked(true);
    prompter.answers = {true};
    w.Write1->click();
    ASSERT_TRUE(waitForShown(2));
    EXPECT_EQ(prompter.heads().last(), "写频成功！");
    const std::string written = ImageFromMemory(sim.Stop().memory());
    EXPECT_EQ(written.substr(0, 20), "30303030303030303030");
}

TEST_F(TorvLinkTest, ANewImageClosesTheSignallingWindows) {
    prompter.openName = QStringLiteral(ZR_FIXTURES "/three_channels.Pex");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"open", [&] { w.Open1->click(); }},
        {"new", [&] { w.Clean->click(); }},
        {"decode", [&] { w.decodeImage(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        w.Signal1->click();
        ASSERT_TRUE(w.signallingListWindow);
        change();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w.signallingListWindow);
    }
}

} // namespace
} // namespace zr

#include "torv_link_test.moc"
