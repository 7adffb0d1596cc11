// The interface language: captions from the tables, encode-switch-decode, the check marks, messages in
// the language marked when they are shown, and Qt's own button texts.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "image/default_image.h"
#include "settings/settings_panel.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;

class LanguageTest : public ::testing::Test {
protected:
    FakePrompter prompter;
    TORV w{prompter};
    SettingsPanel& s = *w.settingsPanel();
    ChannelGridEditor& g = *w.channelGrid();

    QStringList items(QComboBox* c) const {
        QStringList t;
        for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
        return t;
    }
    // Everything the language switch writes, to compare one switch with two.
    QStringList snapshot() const {
        QStringList t{w.windowTitle(), w.ReadPrompt->text(), w.File->title(), w.About->text(), w.CmdExit->text(),
                      w.SSTab1->tabText(0), s.Notice2->text(), s.PowerFrame->title(), w.memoryText()};
        t << QString::number(w.Chinese->isChecked()) << QString::number(w.English->isChecked());
        t << items(s.PowerSave) << items(g.PowerCombo) << s.PowerSave->currentText() << s.Tones->currentText();
        for (int r = 0; r <= 16; ++r)
            for (int c = 0; c <= 7; ++c) t << g.text(r, c);
        return t;
    }
};

TEST_F(LanguageTest, WithoutChannelsTheSwitchChangesCaptionsOnly) {
    s.PowerHScroll[0]->setValue(12); // not encoded: the image stays as it is
    w.English->trigger();
    EXPECT_EQ(w.windowTitle(), "ZR18/ZR420 interphone programming softwareV5.2.16");
    EXPECT_EQ(w.ReadPrompt->text(), "You must read to ensure the data is normal.");
    EXPECT_EQ(w.File->title(), "File");
    EXPECT_EQ(w.LanguageMenu->title(), "Language");
    EXPECT_EQ(w.About->text(), "About");
    EXPECT_EQ(w.Chinese->text(), "中文"); // the items' own captions never change
    EXPECT_EQ(w.SSTab1->tabText(0), "Debugging");
    EXPECT_EQ(w.SSTab1->tabText(2), "Advanced Function");
    EXPECT_EQ(w.RandomFreCommand->text(), "Random");
    EXPECT_EQ(w.CmdExit->text(), "Exit");
    EXPECT_EQ(w.Model1->text(), "Model:");
    EXPECT_EQ(w.DevPasswordLabel->text(), "DebuggingPassWord:");
    EXPECT_EQ(s.PowerLabel[2]->text(), "Hight Power:");
    EXPECT_EQ(s.ModifyCheck->text(), "Edit");
    EXPECT_EQ(s.AdjustmentFrame->title(), "System Adjustment");
    EXPECT_EQ(items(s.PowerSave), (QStringList{"Disable", "Low Saving", "Middle Saving", "High Saving"}));
    EXPECT_EQ(items(s.VOX), (QStringList{"Disable", "Enable"}));
    EXPECT_EQ(items(s.Tones), (QStringList{"Enable", "Disable"}));
    EXPECT_EQ(g.text(0, 3), "DQT Dec");
    EXPECT_EQ(g.text(0, 7), "Tx Signal");
    EXPECT_FALSE(w.Chinese->isChecked());
    EXPECT_TRUE(w.English->isChecked());
    EXPECT_EQ(w.memoryText().toStdString(), DefaultImage().hex());
    EXPECT_EQ(s.Power[0]->currentText(), "12");
    EXPECT_TRUE(g.table().rowEmpty(1));
    EXPECT_TRUE(prompter.shown.empty());

    w.Chinese->trigger();
    EXPECT_EQ(w.File->title(), "文件File"); // as at start-up, not a third form
    EXPECT_EQ(w.LanguageMenu->title(), "语言选择");
    EXPECT_EQ(w.About->text(), "关于我们");
    EXPECT_EQ(w.SSTab1->tabText(0), "信息数据");
    EXPECT_EQ(g.text(0, 1), "接收频率");
    EXPECT_EQ(items(s.PowerSave), (QStringList{"关闭", "低省电", "中省电", "高省电"}));
    EXPECT_TRUE(w.Chinese->isChecked());
    EXPECT_FALSE(w.English->isChecked());
}

TEST_F(LanguageTest, WithChannelsTheEditsAreEncodedAndTheDecoderTextsComeBackInTheNewLanguage) {
    ASSERT_TRUE(w.decodeImage());
    ASSERT_EQ(g.text(1, 5), "高功率");
    g.setText(2, 1, "145.52500");
    g.setText(2, 5, "低功率");
    s.TOT->setCurrentIndex(30);
    w.English->trigger();

    EXPECT_EQ(g.text(2, 1), "145.52500");
    EXPECT_EQ(g.text(2, 5), "Low");
    EXPECT_EQ(g.text(1, 5), "High");
    EXPECT_EQ(g.text(1, 3), "None");
    EXPECT_EQ(items(g.PowerCombo), (QStringList{"High", "Middle", "Low"}));
    EXPECT_EQ(g.DQTCombox->itemText(0), "None");
    EXPECT_EQ(g.RxSigCombox->itemText(0), "None");
    EXPECT_EQ(s.TOT->currentText(), "30");
    EXPECT_NE(w.memoryText().toStdString(), DefaultImage().hex()); // the edits are in the image now
    EXPECT_TRUE(prompter.shown.empty());

    // Back in Chinese, the same channels read in Chinese.
    w.Chinese->trigger();
    EXPECT_EQ(g.text(2, 5), "低功率");
    EXPECT_EQ(g.text(1, 3), "无");
    EXPECT_EQ(g.text(2, 1), "145.52500");
}

TEST_F(LanguageTest, SwitchingTwiceToTheSameLanguageIsOneSwitch) {
    ASSERT_TRUE(w.decodeImage());
    w.English->trigger();
    const QStringList once = snapshot();
    w.English->trigger();
    EXPECT_EQ(snapshot(), once);
    EXPECT_TRUE(w.English->isChecked()); // clicking a marked item does not take its mark away

    w.Chinese_Click();
    const QStringList chinese = snapshot();
    w.Chinese->trigger();
    EXPECT_EQ(snapshot(), chinese);
    EXPECT_TRUE(w.Chinese->isChecked());
    EXPECT_FALSE(w.English->isChecked());
}

TEST_F(LanguageTest, AnEncodeThatIsStoppedLeavesTheChannelsOnScreen) {
    ASSERT_TRUE(w.decodeImage());
    g.setText(3, 1, ""); // a gap in the list: the encoder asks, and No stops it
    prompter.answers = {false};
    w.English->trigger(); // asked in the language in force when the switch was chosen
    EXPECT_EQ(prompter.texts().back(), "操作已被中止！");
    EXPECT_TRUE(prompter.shown.front().text.startsWith("信道3不能为空！"));
    EXPECT_EQ(prompter.shown.front().title, "提示");
    EXPECT_TRUE(prompter.shown.front().defaultNo); // Enter answers No
    EXPECT_TRUE(g.table().rowEmpty(3)); // not filled again from the old image
    EXPECT_EQ(g.text(1, 5), "High");
    EXPECT_EQ(w.File->title(), "File");

    // Without a model the encoder writes nothing; the grid must not be emptied by a decode either.
    prompter.clear();
    w.Model->setCurrentIndex(-1);
    w.Chinese->trigger();
    EXPECT_EQ(g.text(1, 5), "高功率");
    EXPECT_FALSE(g.table().rowEmpty(16));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LanguageTest, MessagesFollowTheMarkAtTheMomentTheyAreShown) {
    w.English->trigger();
    w.About->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Thank you")) << prompter.shown[0].text.toStdString();
    w.setMemoryText("not an image");
    EXPECT_FALSE(w.decodeImage());
    EXPECT_TRUE(prompter.texts().back().startsWith("The memory image is not valid"));
    w.MsgInterrupt();
    EXPECT_EQ(prompter.texts().back(), "The operation was stopped!");

    w.Chinese->trigger();
    w.About->trigger();
    EXPECT_TRUE(prompter.texts().back().startsWith("感谢"));
}

TEST_F(LanguageTest, TheSwitchsOwnEncodeSpeaksTheLanguageStillInForce) {
    ASSERT_TRUE(w.decodeImage());
    w.English->trigger();
    w.setMemoryText("0123"); // the encode refuses it, once, in English; nothing is decoded after
    prompter.clear();
    w.Chinese->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("The memory image is not valid"));
    EXPECT_TRUE(w.Chinese->isChecked());
    EXPECT_EQ(g.text(1, 5), "高功率");
    EXPECT_EQ(w.memoryText(), "0123");
}

TEST_F(LanguageTest, QtsOwnButtonsSpeakTheChosenLanguage) {
    auto yesText = [] {
        QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text() + "|" + box.button(QMessageBox::No)->text();
    };
    EXPECT_TRUE(yesText().contains("是")) << yesText().toStdString(); // Chinese from the start
    EXPECT_TRUE(yesText().contains("否"));
    w.English->trigger();
    EXPECT_EQ(yesText(), "&Yes|&No");
    w.Chinese->trigger();
    EXPECT_TRUE(yesText().startsWith("是")) << yesText().toStdString();
}

} // namespace
} // namespace zr
