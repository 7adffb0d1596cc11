// The service codes and the developer password on real widgets, with the counter file on disk.
#include "service/service_controller.h"

#include <memory>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "service/counter_file.h"
#include "service/developer_panel.h"
#include "service/developer_tools.h"
#include "service/panel_fakes.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePanelHost;
using test::FakePanelPort;
using test::FakePrompter;
using test::InputPrompts;
using test::MessageTexts;
using test::Messages;

// One run of the program: the controls as the main window lays them out before any code runs.
struct ProgramRun {
    // Parent of every control below, so they all go away with the run.
    QWidget window;
    QGroupBox* powerFrame = new QGroupBox(&window);
    QGroupBox* squelchFrame = new QGroupBox(&window);
    QPushButton* recovery = new QPushButton(&window);
    QLineEdit* serialNoText = new QLineEdit(&window);
    QCheckBox* modifyCheck = new QCheckBox(&window);
    QLineEdit* devPasswordBox = new QLineEdit(&window);
    QLabel* devPasswordLabel = new QLabel(&window);
    FakePanelHost host;
    FakePanelPort port;
    FakePrompter prompter;
    DeveloperPanel* hLoad = new DeveloperPanel(host, port, prompter, &window);
    std::unique_ptr<ServiceController> service;

    explicit ProgramRun(const QString& counterFile) {
        // Everything except the two frames starts hidden, so a visible control proves the flags or
        // a code showed it, while a lock shows up as hidden frames.
        for (QWidget* w : std::initializer_list<QWidget*>{recovery, serialNoText, modifyCheck, devPasswordBox,
                                                          devPasswordLabel, hLoad})
            w->hide();
        ServiceControls controls{powerFrame, squelchFrame, recovery,       serialNoText,
                                 modifyCheck, devPasswordBox, devPasswordLabel, hLoad};
        service = std::make_unique<ServiceController>(controls, prompter, &window);
        // Set before the start-up apply, so the flags come from this file and not from a default
        // location.
        service->setCounterFilePath(counterFile);
        // Reads the counter file and shows or hides the controls, as the program does when it
        // starts.
        service->ApplyServiceFlags(); // start-up
    }
    // The answer is queued first because the click asks for it through inputText during the call.
    void enterCode(const QString& code) {
        prompter.inputs.push_back(code);
        service->AdvancedFunction_Click();
    }
    void enterPassword(const QString& text) {
        devPasswordBox->setText(text);
        // Return is what submits the password; setText alone checks nothing.
        QTest::keyClick(devPasswordBox, Qt::Key_Return);
    }
    // Locked means both frames are hidden; one hidden frame alone does not count.
    bool framesLocked() const { return powerFrame->isHidden() && squelchFrame->isHidden(); }
};

class ServiceControllerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Each test gets a fresh temporary folder, so the file starts out missing.
    QString counterFile() const { return dir.filePath(QStringLiteral("ErrDvpwd18.dat")); }
    QByteArray fileContent() const {
        QFile f(counterFile());
        // Returns <missing> when the file cannot be opened, which no flag file contains, so an
        // absent file is told apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(ServiceControllerTest, MissingFileStartsWithAllFlagsOff) {
    ProgramRun run(counterFile());
    EXPECT_EQ(run.service->serviceFlags().text(), "0000000000");
    EXPECT_FALSE(run.framesLocked());
    EXPECT_TRUE(run.recovery->isHidden());
    EXPECT_TRUE(run.devPasswordBox->isHidden());
    EXPECT_EQ(fileContent(), "<missing>"); // reading never creates it
}

TEST_F(ServiceControllerTest, CodesShowControlsAndPersistAcrossARestart) {
    {
        ProgramRun run(counterFile());
        // Positions 5, 6 and 7 in turn; each code saves at once, giving 0000111000.
        run.enterCode("WLTZNOMUFAQ");
        run.enterCode("KOBRAVENTIQS");
        run.enterCode("QURTZ");
        EXPECT_FALSE(run.recovery->isHidden());
        EXPECT_FALSE(run.serialNoText->isHidden());
        EXPECT_FALSE(run.modifyCheck->isHidden());
        EXPECT_FALSE(run.devPasswordBox->isHidden());
        EXPECT_FALSE(run.devPasswordLabel->isHidden());
        EXPECT_EQ(Messages(run.prompter).back().icon, PromptIcon::Information);
        EXPECT_EQ(InputPrompts(run.prompter).value(0), "请输入高级功能代码");
        EXPECT_EQ(fileContent(), "0000111000\r\n");

        // Clearing position 6 hides both serial controls and rewrites the file to 0000101000.
        run.enterCode("GANTRIXOLEM");
        EXPECT_TRUE(run.serialNoText->isHidden());
        EXPECT_TRUE(run.modifyCheck->isHidden());
        EXPECT_EQ(fileContent(), "0000101000\r\n");
    }
    // A new run on the same file restores what was saved, without showing any message.
    ProgramRun again(counterFile());
    EXPECT_FALSE(again.recovery->isHidden());
    EXPECT_TRUE(again.serialNoText->isHidden());
    EXPECT_FALSE(again.devPasswordBox->isHidden());
    EXPECT_TRUE(Messages(again.prompter).empty());
}

TEST_F(ServiceControllerTest, CancelOrEmptyAnswerDoesNothing) {
    ProgramRun run(counterFile());
    // Cancel, then empty text: neither is checked as a code, so there is no message and no wrong
    // entry.
    run.prompter.inputs.push_back(std::nullopt);
    run.service->AdvancedFunction_Click();
    run.enterCode("");
    EXPECT_TRUE(Messages(run.prompter).empty());
    EXPECT_EQ(run.service->wrongEntryCount(), 0);
}

TEST_F(ServiceControllerTest, ThreeWrongCodesLockUntilVoskilanAndARestart) {
    {
        ProgramRun run(counterFile());
        run.enterCode("qurtz"); // lower case is a wrong code
        run.enterCode("x");
        EXPECT_FALSE(run.framesLocked());
        // Third wrong entry: the frames hide during this call, not at the next start.
        run.enterCode("y");
        EXPECT_TRUE(run.framesLocked()); // at once
        EXPECT_EQ(Messages(run.prompter).back().text, "您已偿试次数超过错误，软件功率调整与静噪功能被锁定！");
        EXPECT_EQ(Messages(run.prompter).back().icon, PromptIcon::None);
        EXPECT_EQ(run.service->wrongEntryCount(), 0);
        EXPECT_EQ(fileContent(), "1000000000\r\n");
    }
    {
        // The saved position 1 hides the frames again at the next start.
        ProgramRun locked(counterFile());
        EXPECT_TRUE(locked.framesLocked());
        locked.enterCode("VOSKILAN");
        EXPECT_EQ(Messages(locked.prompter).back().text, "错误信息已清除，请重新打开软件！");
        EXPECT_TRUE(locked.framesLocked()); // only the next start shows them again
        EXPECT_EQ(fileContent(), "0000000000\r\n");
    }
    ProgramRun cleared(counterFile());
    EXPECT_FALSE(cleared.framesLocked());
}

TEST_F(ServiceControllerTest, FlixSendsTheOwnershipSentenceAndKeepsTheFlags) {
    ProgramRun run(counterFile());
    run.enterCode("FLIX");
    ASSERT_EQ(Messages(run.prompter).size(), 1u); // what was sent, as the panel's button says it
    EXPECT_TRUE(Messages(run.prompter)[0].text.startsWith("已向对讲机发送机主声明（")) << Messages(run.prompter)[0].text.toStdString();
    // The sentence goes out as raw hex on an open port, since a closed one would record
    // closed-raw, and the port is closed again afterwards.
    EXPECT_EQ(run.port.sent, QStringList{"raw:" + QString::fromLatin1(kOwnershipSentenceHex.data())});
    EXPECT_FALSE(run.port.isOpen());
    // No flag changed, so the file was never written.
    EXPECT_EQ(fileContent(), "<missing>");
}

class PasswordTest : public ServiceControllerTest {
protected:
    // Two days whose short date texts end in different characters in any usual format.
    const QDate day1{2025, 3, 1}, day2{2026, 4, 2};
    // Each password test starts with position 7 saved, so the box is visible from start-up.
    void SetUp() override {
        ASSERT_TRUE(SaveServiceFlags(counterFile(), ServiceFlags::FromText("0000001000")));
    }
    // The expected password: the PIN plus the last character of that day's short date text.
    static QString PasswordOn(const QDate& d) { return DeveloperPin() + ShortDateText(d).right(1); }
};

TEST_F(PasswordTest, PasswordFollowsTheLastCharacterOfTheShortDate) {
    ASSERT_NE(PasswordOn(day1), PasswordOn(day2));
    EXPECT_EQ(DeveloperPasswordFor(DeveloperPin(), day1), PasswordOn(day1));
    EXPECT_EQ(PasswordOn(day1).size(), 7);

    ProgramRun run(counterFile());
    QDate today = day1;
    // An injected clock lets the test move to another day without waiting.
    run.service->setToday([&] { return today; });
    ASSERT_FALSE(run.devPasswordBox->isHidden());

    run.enterPassword(PasswordOn(day1));
    EXPECT_FALSE(run.hLoad->isHidden());
    // A right password empties the box, so it is not left on screen.
    EXPECT_TRUE(run.devPasswordBox->text().isEmpty());
    EXPECT_TRUE(Messages(run.prompter).empty());

    today = day2; // yesterday's password no longer opens the panel, and the panel closes
    run.enterPassword(PasswordOn(day1));
    EXPECT_TRUE(run.hLoad->isHidden());
    EXPECT_EQ(MessageTexts(run.prompter), QStringList{"密码错误"});
    EXPECT_EQ(Messages(run.prompter).back().icon, PromptIcon::Warning);
    run.enterPassword(PasswordOn(day2));
    EXPECT_FALSE(run.hLoad->isHidden());
}

TEST_F(PasswordTest, OtherKeysDoNothing) {
    ProgramRun run(counterFile());
    run.devPasswordBox->setText("1");
    run.service->DevPasswordBox_KeyPress(Qt::Key_Tab);
    EXPECT_EQ(run.devPasswordBox->text(), "1");
    EXPECT_EQ(run.service->wrongEntryCount(), 0);
    EXPECT_EQ(run.devPasswordBox->echoMode(), QLineEdit::Password);
}

TEST_F(PasswordTest, OneWrongCodeAndTwoWrongPasswordsWithdrawTheBoxForGood) {
    {
        ProgramRun run(counterFile());
        // One wrong code and two wrong passwords make three failures; the third is a password, so
        // position 2 is set and the box is withdrawn while the frames stay visible.
        run.enterCode("nope");
        run.enterPassword("123");
        EXPECT_FALSE(run.devPasswordBox->isHidden());
        run.enterPassword("456");
        EXPECT_TRUE(run.devPasswordBox->isHidden());
        EXPECT_TRUE(run.devPasswordLabel->isHidden());
        EXPECT_FALSE(run.framesLocked());
        EXPECT_EQ(Messages(run.prompter).back().text, "密码错误！\n您已输入错误次数太多，不再提供高级功能入口！");
        EXPECT_EQ(fileContent(), "0100001000\r\n");
        run.enterCode("QURTZ"); // position 7 is set again, but the withdrawal wins
        EXPECT_FALSE(run.devPasswordBox->isHidden()); // the code itself shows the box for this run
    }
    ProgramRun again(counterFile());
    // Position 2 was saved alongside position 7, so the next start hides the box.
    EXPECT_TRUE(again.devPasswordBox->isHidden());
}

TEST_F(ServiceControllerTest, UnwritableCounterFileKeepsNoChange) {
    // A folder that does not exist makes every save fail.
    const QString path = dir.filePath(QStringLiteral("no-such-folder/ErrDvpwd18.dat"));
    {
        ProgramRun run(path);
        run.enterCode("WLTZNOMUFAQ");
        EXPECT_FALSE(run.recovery->isHidden()); // for this run
        run.enterCode("a");
        run.enterCode("b");
        run.enterCode("c");
        // The lock re-reads the file, which still says nothing is locked.
        EXPECT_FALSE(run.framesLocked());
        EXPECT_EQ(run.service->serviceFlags().text(), "0000000000");
    }
    ProgramRun again(path);
    // Nothing was ever saved, so the next run starts with all flags off.
    EXPECT_TRUE(again.recovery->isHidden());
    EXPECT_FALSE(again.framesLocked());
}

} // namespace
} // namespace zr
