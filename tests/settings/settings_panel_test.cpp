// The settings page on the real main window: serial-number editor, deviation lists and trim pairs.
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "image/hex.h"
#include "image/settings_table.h"
#include "settings/settings_panel.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

// Fixture holding the real main window. Members are built in declaration order, so the prompter
// must exist before the window that takes it, and the window before the panel reference taken from
// it. The fake prompter records every message shown and answers questions from a queue.
class SettingsTest : public ::testing::Test {
protected:
    // Collects the texts of the messages shown and pops one queued answer for each question; its
    // texts() and clear() are used between cases.
    test::FakePrompter prompter;
    TORV w{prompter};
    SettingsPanel& s = *w.settingsPanel();

    // The window must really be active before the test starts, because padding and the arming
    // checks run when the serial box loses focus. Without an active window those focus changes
    // would not happen.
    void SetUp() override {
        w.SSTab1->setCurrentIndex(0);
        s.SerialNOText->show(); // as the serial-number service code does
        s.ModifyCheck->show();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        s.SerialNOText->setFocus();
    }
    // Moving the focus to the time-out list is how a test makes the serial box lose focus and run
    // its normalisation.
    void leaveSerialBox() { s.TOT->setFocus(); }
    // Copies a combo box's entries into a list so that a whole list can be compared in one
    // expectation.
    QStringList items(QComboBox* c) {
        QStringList t;
        for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
        return t;
    }
};

TEST_F(SettingsTest, SerialNumberKeysAreFilteredAndLeavingPadsToTen) {
    // Typed keys go through the key filter: the space and '-' are discarded and "ab" is raised to
    // "AB".
    QTest::keyClicks(s.SerialNOText, "ab 1-2");
    EXPECT_EQ(s.SerialNOText->text(), "AB12");
    leaveSerialBox();
    EXPECT_EQ(s.SerialNOText->text(), "AB12000000");
    // Padding alone never arms a serial number; the hex stays empty until the box is ticked.
    EXPECT_TRUE(s.serialNoHex().isEmpty()); // not armed while the box is unticked
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SettingsTest, AFullSerialNumberRefusesMoreButCanBeShortened) {
    // setText bypasses the key filter, which fills the box to exactly ten characters without a
    // prompt.
    s.SerialNOText->setText("ABCDEFGHIJ");
    // The eleventh key is refused: the text stays as it was, and exactly one message is shown.
    QTest::keyClick(s.SerialNOText, 'K');
    EXPECT_EQ(s.SerialNOText->text(), "ABCDEFGHIJ");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "机身号长度不能超过10位");
    // Backspace at full length passes, and it adds no further message.
    QTest::keyClick(s.SerialNOText, Qt::Key_Backspace);
    EXPECT_EQ(s.SerialNOText->text(), "ABCDEFGHI");
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(SettingsTest, PastedSerialNumberIsCutToTenAndTickingArmsIt) {
    // Pasted text containing spaces and a newline is only normalised when the box is left, giving
    // the first ten digits.
    s.SerialNOText->setText("12 34 56\n78 90 12");
    leaveSerialBox();
    EXPECT_EQ(s.SerialNOText->text(), "1234567890");
    s.ModifyCheck->click();
    ASSERT_TRUE(s.ModifyCheck->isChecked());
    // Ticking arms the current text as the ASCII code of each digit, so "1" becomes 31 and "0"
    // becomes 30.
    EXPECT_EQ(s.serialNoHex(), "31323334353637383930");
    // Unticking keeps what was armed.
    s.ModifyCheck->click();
    EXPECT_EQ(s.serialNoHex(), "31323334353637383930");
}

// An empty or all-zero serial number is armed only when the user has said yes to that very number,
// whatever the order of clearing the box, leaving it and ticking 修改.
TEST_F(SettingsTest, AnEmptyOrAllZeroSerialNumberIsNeverArmedUnconfirmed) {
    // The message expected when the box is empty at the moment of ticking.
    const QString emptyText = "请先输入序列号，再勾选修改！";
    // The question expected before an all-zero number is armed.
    const QString zeroQuestion =
        "机身编号 0000000000 全是0，是清空编号框后补出的编号。\n确定要在下次写频时把对讲机的机身编号改为 0000000000 吗？";
    // Selects everything and then presses backspace, so the box ends up empty whatever text it
    // held before.
    auto clearBox = [&] {
        s.SerialNOText->setFocus();
        s.SerialNOText->selectAll();
        QTest::keyClick(s.SerialNOText, Qt::Key_Backspace);
    };
    // Because the checkbox takes the focus before it is clicked, the serial box's focus-out runs
    // ahead of the tick, which is the order a real click produces.
    auto tick = [&] { // a user's click takes the focus first
        s.ModifyCheck->setFocus();
        s.ModifyCheck->click();
    };
    // steps is the user's sequence; answers is queued to the prompter; shown lists the texts
    // expected; armed is the expected tick state; box is the text expected at the end.
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::vector<bool> answers;
        QStringList shown;
        bool armed;
        QString box;
    };
    const std::vector<Case> cases = {
        {"clear, leave, tick", [&] { clearBox(); leaveSerialBox(); EXPECT_EQ(s.SerialNOText->text(), ""); tick(); }, {},
         {emptyText}, false, ""},
        {"clear, tick", [&] { clearBox(); tick(); }, {}, {emptyText}, false, ""},
        {"tick, clear, leave", [&] { tick(); clearBox(); leaveSerialBox(); }, {}, {emptyText}, false, ""},
        {"0, leave, tick, No", [&] { clearBox(); QTest::keyClick(s.SerialNOText, '0'); leaveSerialBox(); tick(); }, {false},
         {zeroQuestion}, false, "0000000000"},
        {"tick, 000, leave, No", [&] { tick(); clearBox(); QTest::keyClicks(s.SerialNOText, "000"); leaveSerialBox(); },
         {false}, {zeroQuestion}, false, "0000000000"},
        {"tick, 0, leave, Yes, leave again",
         [&] { tick(); clearBox(); QTest::keyClick(s.SerialNOText, '0'); leaveSerialBox(); s.SerialNOText->setFocus(); leaveSerialBox(); },
         {true}, {zeroQuestion}, true, "0000000000"},
    };
    // Each case starts unticked and unarmed, with a non-empty serial number and an empty prompter,
    // so no state carries over from the case before.
    for (const Case& c : cases) {
        s.ModifyCheck->setChecked(false);
        s.setSerialNoHex({});
        s.SerialNOText->setText("ZR18000001");
        prompter.clear();
        prompter.answers = std::deque<bool>(c.answers.begin(), c.answers.end());
        c.steps();
        EXPECT_EQ(prompter.texts(), c.shown) << c.name;
        EXPECT_EQ(s.ModifyCheck->isChecked(), c.armed) << c.name;
        // An armed all-zero number is ten '0' characters, each written as 30.
        EXPECT_EQ(s.serialNoHex(), c.armed ? "30303030303030303030" : "") << c.name;
        EXPECT_EQ(s.SerialNOText->text(), c.box) << c.name;
    }
}

TEST_F(SettingsTest, SystemDeviationChoosesTheCtcssDeviationList) {
    // Index 0 of the system deviation gives the narrow CTCSS list, and its first entry is
    // selected.
    s.SysDev->setCurrentIndex(0);
    EXPECT_EQ(items(s.PLDev), (QStringList{"250", "375", "500"}));
    EXPECT_EQ(s.PLDev->currentText(), "250");
    // Entry 2 of the narrow list is "500". After the switch, the current text of the wide list is
    // also "500".
    s.PLDev->setCurrentIndex(2);
    s.SysDev->setCurrentIndex(1);
    EXPECT_EQ(items(s.PLDev), (QStringList{"500", "750", "1000"}));
    EXPECT_EQ(s.PLDev->currentText(), "500");
}

TEST_F(SettingsTest, EachTrimListAndScrollBarFollowEachOther) {
    // Each combo box holds the entries 0 to maximum, and its scroll bar spans the same range with
    // largeChange as its page step.
    struct Pair {
        QComboBox* combo;
        QScrollBar* scroll;
        int maximum, largeChange;
    };
    const Pair pairs[] = {{s.Power[0], s.PowerHScroll[0], 127, 15}, {s.Power[1], s.PowerHScroll[1], 127, 15},
                          {s.Power[2], s.PowerHScroll[2], 127, 15}, {s.SquelchCombo, s.SquelchHScroll, 15, 3},
                          {s.MaxVol, s.MaxVolHScroll, 245, 30},     {s.DevAdj, s.DevAdjHScroll, 31, 4},
                          {s.Oscillator, s.OscHScroll, 127, 16}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.combo->objectName().toStdString());
        EXPECT_EQ(p.combo->count(), p.maximum + 1);
        EXPECT_EQ(p.scroll->maximum(), p.maximum);
        EXPECT_EQ(p.scroll->pageStep(), p.largeChange);
        // With a maximum of 127 this selects index 63. The scroll bar must follow to 63, and one
        // single step then makes the list show 64.
        p.combo->setCurrentIndex(p.maximum / 2);
        EXPECT_EQ(p.scroll->value(), p.maximum / 2);
        p.scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(p.combo->currentText().toInt(), p.maximum / 2 + 1);
        EXPECT_EQ(QApplication::focusWidget(), p.combo); // the list takes the focus
        // While the slider is held down, the list follows the slider position itself, with no wait
        // for the release.
        p.scroll->setSliderDown(true); // dragging: the list follows before the release
        p.scroll->setSliderPosition(p.maximum);
        EXPECT_EQ(p.combo->currentText().toInt(), p.maximum);
        p.scroll->setSliderDown(false);
    }
    // QScrollBar clamps 300 to its maximum of 245, so the list shows its last entry.
    s.MaxVolHScroll->setValue(300);
    EXPECT_EQ(s.MaxVol->currentText(), "245");
}

TEST_F(SettingsTest, APowerScrollBarMovesOnlyItsOwnLevel) {
    // Power holds three levels, each paired with its own scroll bar; the other two levels are
    // remembered so their texts can be compared afterwards.
    const QString low = s.Power[0]->currentText(), high = s.Power[2]->currentText();
    s.PowerHScroll[1]->setValue(100);
    EXPECT_EQ(s.Power[1]->currentText(), "100");
    EXPECT_EQ(s.Power[0]->currentText(), low);
    EXPECT_EQ(s.Power[2]->currentText(), high);
}

TEST_F(SettingsTest, TrimsHiddenOnAnotherTabDoNotTakeTheFocus) {
    // Switching to tab 1 hides the trims. A value change then still updates the list, but it must
    // not move the focus onto a hidden widget.
    w.SSTab1->setCurrentIndex(1);
    QWidget* before = QApplication::focusWidget();
    s.OscHScroll->setValue(10);
    EXPECT_EQ(s.Oscillator->currentText(), "10");
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(SettingsTest, SettingsReachTheImageThroughTheEncoder) {
    // Decoding loads the default image into every control, so encoding writes back whatever the
    // test changes on top of that image.
    ASSERT_TRUE(w.decodeImage()); // the default image's 16 channels
    s.TOT->setCurrentIndex(0);
    s.Tones->setCurrentIndex(1);
    s.PowerHScroll[0]->setValue(5);
    s.PowerHScroll[2]->setValue(100);
    s.VOX->setCurrentIndex(1);
    s.PowerSave->setCurrentIndex(3);
    ASSERT_TRUE(w.encodeImage());
    const std::string image = w.memoryText().toStdString();
    EXPECT_EQ(ByteAt(image, 80), 0x00); // time-out off
    EXPECT_EQ(ByteAt(image, 78), 0x00); // key tones off
    // Trim 5 is 0000101 in seven bits, which reversed is 1010000, or 0x50.
    EXPECT_EQ(ByteAt(image, 42), 0x50); // power trim 5, 7-bit reversed
    // Trim 100 is 1100100, which reversed is 0010011, or 0x13.
    EXPECT_EQ(ByteAt(image, 44), 0x13); // 100
    // Channel records are 18 bytes each and start at byte 128, so byte 14 of each record runs from
    // 142 for channel 1 to 412 for channel 16.
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(ByteAt(image, 128 + 18 * ch + 14), 0xCF) << "channel " << ch + 1;
}

} // namespace
// The settings table names each field's label by its caption key: the window carries every one of them.
TEST_F(SettingsTest, EverySettingsTableCaptionKeyNamesALabel) {
    // Each caption key is looked up as a QLabel object name; a missing label stops that check, and
    // an empty label text fails it.
    for (const SettingField& f : SettingFields()) {
        const auto* label = s.findChild<QLabel*>(f.caption);
        ASSERT_NE(label, nullptr) << f.caption;
        EXPECT_FALSE(label->text().isEmpty()) << f.caption;
    }
}

} // namespace zr
