// The service functions inside the real main window: flags at start-up, code entry from the Help menu,
// the password box and the developer panel working on the window's own memory image.
#include "service/torv_service.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "platform/paths.h"
#include "service/counter_file.h"
#include "service/developer_panel.h"
#include "service/panel_fakes.h"
#include "settings/settings_panel.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;
using test::MessageTexts;

class TorvServiceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Kept so TearDown can put the variable back and the override does not reach other tests.
    QByteArray savedCounterEnv = qgetenv("ZRPROG_COUNTER_FILE");
    FakePrompter prompter;

    // Set before any TORV is built, because the window applies the counter file in its
    // constructor.
    void SetUp() override { qputenv("ZRPROG_COUNTER_FILE", counterFile().toLocal8Bit()); }
    void TearDown() override { qputenv("ZRPROG_COUNTER_FILE", savedCounterEnv); }
    QString counterFile() const { return dir.filePath(QStringLiteral("ErrDvpwd18.dat")); }
    // The window exposes the panel as a plain widget; the cast relies on HLoad being a
    // DeveloperPanel.
    static DeveloperPanel& Panel(TORV& w) { return *static_cast<DeveloperPanel*>(w.HLoad); }
};

TEST_F(TorvServiceTest, StartUpAppliesTheCounterFile) {
    // Positions 1, 5, 6 and 7: frames hidden, and recovery, serial editor and password box shown.
    ASSERT_TRUE(SaveServiceFlags(counterFile(), ServiceFlags::FromText("1000111000")));
    TORV w(prompter);
    EXPECT_TRUE(w.settingsPanel()->PowerFrame->isHidden());
    EXPECT_TRUE(w.settingsPanel()->SquelchFrame->isHidden());
    EXPECT_FALSE(w.Recovery->isHidden());
    EXPECT_FALSE(w.settingsPanel()->SerialNOText->isHidden());
    EXPECT_FALSE(w.DevPasswordBox->isHidden());
    EXPECT_TRUE(w.HLoad->isHidden()); // only the password opens it
    EXPECT_TRUE(w.Memory->isHidden());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TorvServiceTest, CodeThenPasswordOpenThePanelOnTheWindowsImage) {
    TORV w(prompter);
    EXPECT_TRUE(w.DevPasswordBox->isHidden());
    // Answers the input box that the Help menu action opens.
    prompter.inputs.push_back(QStringLiteral("QURTZ"));
    w.AdvancedFunction->trigger();
    EXPECT_FALSE(w.DevPasswordBox->isHidden());

    // Typed key by key against today's real date, so it matches the password the window computes.
    QTest::keyClicks(w.DevPasswordBox, DeveloperPasswordFor(DeveloperPin(), QDate::currentDate()));
    QTest::keyClick(w.DevPasswordBox, Qt::Key_Return);
    ASSERT_FALSE(w.HLoad->isHidden());
    EXPECT_TRUE(w.DevPasswordBox->text().isEmpty());

    DeveloperPanel& panel = Panel(w);
    // Clears the start-up messages so that only the panel's own reports are compared.
    prompter.shown.clear();
    panel.错误信息->click();
    panel.Command1->click();
    EXPECT_EQ(MessageTexts(prompter), (QStringList{"0000001000", "16"}));

    panel.开启内存表->click();
    EXPECT_FALSE(w.Memory->isHidden());
    panel.格式化排列->click();
    const std::string formatted = w.memoryText().toStdString();
    EXPECT_NE(formatted, DefaultImage().hex());
    // Formatting only inserts line breaks: removing them gives back the default image's hex.
    EXPECT_EQ(StripLineBreaks(formatted), DefaultImage().hex());
    // The laid-out table still decodes: the editors accept it without a word.
    prompter.shown.clear();
    panel.读内存区->click();
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
} // namespace zr
