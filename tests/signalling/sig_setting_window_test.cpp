// The signalling list window driven by clicks and keys: loading, the order rules and their messages,
// the type and prompt-tone rules, and what OK, Cancel and "高级设置" hand back.
#include "signalling/sig_setting_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "image/default_image.h"
#include "image/sections.h"
#include "image_text.h"
#include "signalling/sig_setting2_window.h"
#include "signalling/window_helpers.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::Choose;
using test::Click;
using test::BytesOf;
using test::Hex;
using test::FakePrompter;

// List-form default records, 46 hex characters per slot like every record in the block; the OK
// test patches one character of the DTMF one to get what it expects.
const std::string kMdcList(ListDefaultRecord(SignallingType::Mdc1200));
const std::string kDtmfList(ListDefaultRecord(SignallingType::Dtmf));

// A fake prompter records each message instead of showing it, so the tests can check the text and
// icon.
class SigSettingTest : public ::testing::Test {
protected:
    FakePrompter prompter;
    Sections sections = ReadDistinguish(DefaultImage()); // one MDC-1200 entry, prompt tone after
    QPointer<SigSetting> w;

    void open() {
        w = new SigSetting(sections, prompter);
        w->show();
    }
    // OK, Cancel and 高级设置 delete the window themselves; the QPointer is then null and this delete
    // does nothing.
    void TearDown() override { delete w.data(); }

    // Enabled state of (type list, Pre, Post) and the shown type, per slot.
    std::string slotState(int i) const {
        // Example: the built-in slot gives "on MDC-1200 list tone post", meaning checked, type
        // list enabled, Pre enabled and Post ticked. "tone" follows only Pre's enabled state.
        return std::string(w->SigEnabled[i]->isChecked() ? "on " : "off ") + w->SigType[i]->currentText().toStdString() +
               (w->SigType[i]->isEnabled() ? " list" : "") + (w->Pre[i]->isEnabled() ? " tone" : "") +
               (w->Pre[i]->isChecked() ? " pre" : "") + (w->Post[i]->isChecked() ? " post" : "");
    }
};

TEST_F(SigSettingTest, OpensOnTheMainWindowsBlockWithoutBlocking) {
    open();
    EXPECT_EQ(w->windowTitle(), "信令功能设置");
    EXPECT_FALSE(w->isModal());
    // No modal widget while the list is shown means the main window still takes input.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(w->SigFrame[2]->title(), "信令3");
    EXPECT_EQ(w->SigEnabled[0]->text(), "启用");
    EXPECT_EQ(w->Pre[1]->text(), "发射前提示音");
    EXPECT_EQ(w->Post[1]->text(), "发射后提示音");
    QStringList entries;
    for (int k = 0; k < w->SigType[0]->count(); ++k) entries << w->SigType[0]->itemText(k);
    EXPECT_EQ(entries, QStringList({"MDC-1200", "QCII", "DTMF", "无"}));
    EXPECT_EQ(w->findChild<QPushButton*>("Senior")->text(), "高级设置");

    EXPECT_EQ(slotState(0), "on MDC-1200 list tone post");
    EXPECT_EQ(slotState(1), "off 无");
    EXPECT_EQ(slotState(2), "off 无");
}

TEST_F(SigSettingTest, SlotsAreEnabledUpwardsAndDisabledDownwards) {
    // With no records and a count of zero, every slot opens off, so the order rules start from
    // nothing.
    sections.signalling.clear();
    sections.signallingCount = 0;
    open();
    EXPECT_EQ(slotState(0), "off 无");

    struct Step {
        int slot;
        const char* message; // empty: accepted
        bool checkedAfter;
    } steps[] = {
        {2, "无法开启信令3！\n请按顺序开启信令！", false},
        {1, "无法开启信令2！\n请按顺序开启信令！", false},
        {0, "", true},
        {2, "无法开启信令3！\n请按顺序开启信令！", false},
        {1, "", true},
        {2, "", true},
        {0, "无法关闭信令1！\n请按顺序关闭信令！", true},
        {1, "无法关闭信令2！\n请按顺序关闭信令！", true},
        {2, "", false},
        {1, "", false},
    };
    // Clearing the prompter first makes the size check count only this click's message. A refused
    // click leaves the box as it was: unchecked for an enable, checked for a disable.
    for (const Step& s : steps) {
        prompter.clear();
        Click(w->SigEnabled[s.slot]);
        EXPECT_EQ(w->SigEnabled[s.slot]->isChecked(), s.checkedAfter) << s.slot << s.message;
        if (*s.message) {
            // ASSERT stops the test before reading a message that is not there.
            ASSERT_EQ(prompter.shown.size(), 1u) << s.message;
            EXPECT_EQ(prompter.shown[0].text, QString(s.message));
            EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Warning);
        } else {
            EXPECT_TRUE(prompter.shown.empty()) << s.slot;
        }
    }
    // A slot enabled is an MDC-1200 slot with its buttons usable; a slot disabled goes back to "无".
    EXPECT_EQ(slotState(0), "on MDC-1200 list tone");
    EXPECT_EQ(slotState(1), "off 无");
    EXPECT_EQ(slotState(2), "off 无");
}

TEST_F(SigSettingTest, TheTypeDecidesWhetherThePromptToneCanBeChosen) {
    open();
    // QCII disables the tone buttons but keeps the Post tick already set. DTMF enables them again,
    // and clicking Pre then clears Post, as radio buttons in one group do.
    Choose(w->SigType[0], "QCII");
    EXPECT_EQ(slotState(0), "on QCII list post");
    Click(w->Pre[0]); // disabled: no effect
    EXPECT_TRUE(w->Post[0]->isChecked());
    Choose(w->SigType[0], "无");
    EXPECT_EQ(slotState(0), "on 无 list post");
    Choose(w->SigType[0], "DTMF");
    EXPECT_EQ(slotState(0), "on DTMF list tone post");
    Click(w->Pre[0]);
    EXPECT_EQ(slotState(0), "on DTMF list tone pre");
    // The list of a disabled slot does not react.
    Choose(w->SigType[1], "QCII");
    EXPECT_EQ(slotState(1), "off 无");
}

TEST_F(SigSettingTest, OkStoresTheRebuiltBlockAndCloses) {
    // Skips the 6 hex characters of the head (marker, count and checksum byte) to keep slot 1's
    // record.
    const std::string kept = Hex(sections.signalling).substr(6, 46);
    open();
    Click(w->SigEnabled[1]);
    Choose(w->SigType[1], "DTMF");
    Click(w->Pre[1]);
    Click(w->OKButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(sections.signallingCount, 2);
    std::string dtmf = kDtmfList;
    // With Pre chosen, the DTMF record's character at index 10 reads E.
    dtmf[10] = 'E';
    EXPECT_EQ(Hex(sections.signalling), "5A0200" + kept + dtmf); // slot 1 kept its record; checksum left to the encoder
}

TEST_F(SigSettingTest, OkWithNoSlotStoresTheEmptyBlock) {
    open();
    // Unchecking the only enabled slot leaves none. OK then stores an empty byte array and a count
    // of zero, not three all-F records.
    Click(w->SigEnabled[0]);
    Click(w->OKButton);
    EXPECT_TRUE(sections.signalling.empty());
    EXPECT_EQ(sections.signallingCount, 0);
}

TEST_F(SigSettingTest, CancelStoresNothingAndHelpExplains) {
    // This copy is taken before the window opens, so Cancel is checked against the untouched
    // state.
    const Sections before = sections;
    open();
    Click(w->Help);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Information);
    const QStringList lines = prompter.shown[0].text.split('\n');
    // Four lines are required before lines[3] is read.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "1、信令开启后方可使用，否则会影响通话。");
    EXPECT_EQ(lines[3], "4、DTMF信令，ID取的是默认值！");

    // Enabling slot 2 leaves an unsaved change that Cancel must drop.
    Click(w->SigEnabled[1]);
    Click(w->CancelButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(sections.signalling, before.signalling);
    EXPECT_EQ(sections.signallingCount, before.signallingCount);
}

TEST_F(SigSettingTest, SeniorStoresThenHandsTheBlockToTheDetailEditor) {
    open();
    QPointer<SigSetting2> editor;
    // Connected before the click, since the signal gives the test its only handle on the editor.
    QObject::connect(w.data(), &SigSetting::detailEditorOpened, [&](SigSetting2* e) { editor = e; });
    Click(w->SigEnabled[1]);
    Choose(w->SigType[1], "QCII");
    Click(w->Senior);
    // Runs the pending deleteLater, showing the list closes while the editor stays open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(sections.signallingCount, 2);
    // Skipping the 6-character head and slot 1's 46 characters leaves slot 2's record.
    EXPECT_EQ(Hex(sections.signalling).substr(52), std::string(ListDefaultRecord(SignallingType::Qcii)));
    // The editor works on what the list just stored.
    EXPECT_EQ(editor->detail().workingBlock().substr(0, Hex(sections.signalling).size()), Hex(sections.signalling));
    // The fixture's TearDown does not reach the editor, so it is deleted here.
    delete editor.data();
}

} // namespace
} // namespace zr
