// The signalling detail editor driven by clicks and keys: the slot walk, the type switch, the key
// filters and what "确定修改" and "取消退出" hand back.
#include "signalling/sig_setting2_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include "image/sections.h"
#include "image_text.h"
#include "signalling/window_helpers.h"

namespace zr {
namespace {

using test::Choose;
using test::Click;
using test::BytesOf;
using test::Hex;
using test::Retype;

// ID 1234, group 567, ACK 1F, retry wait 0A, pre-time 1.0 s, PTT ID before with both side tones,
// PL/DPL and squelch on, manual resets, call alert.
const std::string kMdc = "2E1F0A3C00E64000001234E56700008000000000000000";
const std::string kQcii(ListDefaultRecord(SignallingType::Qcii));

// DTMF with a pre-time of 0 s (below the list), code AA1 ("001") and a duration byte FF (past the list).
std::string DtmfRecord() {
    std::string r(DetailDefaultRecord(SignallingType::Dtmf));
    r.replace(6, 2, "00");
    r.replace(18, 8, "AA1FFFFF");
    r.replace(34, 2, "FF");
    return r;
}

class SigSetting2Test : public ::testing::Test {
protected:
    Sections sections;
    QPointer<SigSetting2> w;

    void open(const std::string& block, int count = 3) {
        sections.signalling = BytesOf(block);
        sections.signallingCount = count;
        w = new SigSetting2(sections);
        w->show();
    }
    void TearDown() override { delete w.data(); }

    QGroupBox* visibleFrame() const {
        QGroupBox* shown = nullptr;
        for (QGroupBox* f : {w->VoidFrame, w->MDC1200Frame, w->QCIIFrame, w->DTMFFrame, w->PhoneFrame})
            if (f->isVisible()) {
                EXPECT_EQ(shown, nullptr) << "two frames visible";
                shown = f;
            }
        return shown;
    }
    std::string record(int slot) const { return Hex(sections.signalling).substr(6 + 46 * (slot - 1), 46); }
};

TEST_F(SigSetting2Test, SlotWalkShowsEachRecordInItsFrameAndWraps) {
    open("5A0300" + kMdc + kQcii + DtmfRecord());
    EXPECT_EQ(w->windowTitle(), "信令设置");
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->SigFrame->title(), "共3个信令，当前：信令1");
    EXPECT_EQ(w->SignallingType->currentText(), "MDC-1200");
    EXPECT_EQ(visibleFrame(), w->MDC1200Frame);
    EXPECT_EQ(w->MdcID->text(), "1234");
    EXPECT_EQ(w->MdcGroupID->text(), "567");
    EXPECT_EQ(w->MDCPTTID->currentText(), "前置");
    EXPECT_EQ(w->MdcACK->currentText(), "1.0");
    EXPECT_EQ(w->MdcDOS->currentText(), "0.2");
    EXPECT_EQ(w->MdcPreTime->currentText(), "1.0");
    EXPECT_TRUE(w->MdcSideTone->isChecked());
    EXPECT_TRUE(w->MdcShort->isChecked());
    EXPECT_TRUE(w->MdcDPL->isChecked());
    EXPECT_TRUE(w->MdcSQ->isChecked());
    EXPECT_EQ(w->MdcToneReset->currentText(), "手动");
    EXPECT_EQ(w->MdcCallType->currentText(), "呼叫提示");
    EXPECT_FALSE(w->MdcConverReset->isEnabled()); // only with a voice call

    Click(w->NextChannel);
    EXPECT_EQ(w->SigFrame->title(), "共3个信令，当前：信令2");
    EXPECT_EQ(w->SignallingType->currentText(), "QCII");
    EXPECT_EQ(visibleFrame(), w->QCIIFrame);
    EXPECT_EQ(w->QciiID1->text(), "15A6");
    EXPECT_EQ(w->QciiID2->text(), "0898");
    EXPECT_FALSE(w->QciiLED->isChecked());
    EXPECT_EQ(w->QciiFormat->currentText(), "A-B/长B");

    Click(w->NextChannel);
    EXPECT_EQ(w->SigFrame->title(), "共3个信令，当前：信令3");
    EXPECT_EQ(visibleFrame(), w->DTMFFrame);
    EXPECT_EQ(w->DtmfID->text(), "001");
    // Values without an entry of their own: shown as they are, or empty.
    EXPECT_EQ(w->DtmfPreTime->currentIndex(), -1);
    EXPECT_EQ(w->DtmfPreTime->placeholderText(), "0.0");
    EXPECT_EQ(w->DtmfDurTime->currentIndex(), -1);
    EXPECT_EQ(w->DtmfDurTime->placeholderText(), "");
    EXPECT_EQ(w->DtmfIntTime->currentText(), "66.0");

    Click(w->NextChannel);
    EXPECT_EQ(w->SigFrame->title(), "共3个信令，当前：信令1");
    Click(w->BackChannel);
    EXPECT_EQ(w->SigFrame->title(), "共3个信令，当前：信令3");
    Click(w->YesOK);
    // Looking is not changing: the walk and an OK leave every byte and the count as they were, the
    // pre-time below the list and the duration past it included.
    EXPECT_EQ(Hex(sections.signalling), "5A0300" + kMdc + kQcii + DtmfRecord());
    EXPECT_EQ(sections.signallingCount, 3);
}

TEST_F(SigSetting2Test, AnEmptyBlockOpensWithAllSlotsOff) {
    open("", 0);
    EXPECT_EQ(w->detail().workingBlock(), std::string(144, 'F'));
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(w->SignallingType->currentText(), "关闭");
        EXPECT_EQ(visibleFrame(), w->VoidFrame);
        EXPECT_EQ(w->VoidFrame->title(), "关闭");
        Click(w->NextChannel);
    }
}

TEST_F(SigSetting2Test, TheTypeSwitchChangesTheFrameAndWhatIsStored) {
    open("5A0300" + kMdc + kQcii + kQcii);
    Choose(w->SignallingType, "DTMF/PHONE");
    EXPECT_EQ(visibleFrame(), w->PhoneFrame);
    EXPECT_EQ(w->PhoneAccCode->text(), "*1234567"); // the fields start from their first texts
    EXPECT_EQ(w->PhoneDeAccCode->text(), "#1234567");
    EXPECT_FALSE(w->PhoneOver->isChecked());
    Choose(w->SignallingType, "关闭");
    EXPECT_EQ(visibleFrame(), w->VoidFrame);
    Click(w->NextChannel);
    Click(w->BackChannel);
    EXPECT_EQ(w->SignallingType->currentText(), "关闭");

    // Slot 2 becomes MDC-1200: the MDC fields still hold what slot 1 showed.
    Click(w->NextChannel);
    Choose(w->SignallingType, "MDC-1200");
    EXPECT_EQ(visibleFrame(), w->MDC1200Frame);
    EXPECT_EQ(w->MdcID->text(), "1234");
    Choose(w->MdcCallType, "语音呼叫提示");
    EXPECT_TRUE(w->MdcConverReset->isEnabled());
    Choose(w->MdcConverReset, "自动复位");
    Click(w->YesOK);

    EXPECT_EQ(record(1), std::string(46, 'F'));
    const std::string mdc = record(2);
    EXPECT_EQ(mdc.substr(0, 2), "2E");
    EXPECT_EQ(mdc.substr(18, 4), "1234");
    EXPECT_EQ(mdc[12], 'C'); // automatic conversation reset (8) and manual tone reset (4)
    EXPECT_EQ(mdc[13], '1'); // voice call
    EXPECT_EQ(record(3), kQcii);
}

TEST_F(SigSetting2Test, KeyFiltersHoldEachTextBoxToItsCharactersAndLength) {
    open("5A0300" + kMdc + kQcii + "2C0F001E00E0000000FFFFFFFFFFFFFFFF120400940000");
    struct Case {
        SigField field;
        int slot;
        const char* keys;
        const char* shown;
    } cases[] = {
        {SigField::MdcID, 1, "1a2z3b", "1A23"},
        {SigField::MdcGroupID, 1, "e9fe", "E9E"},
        {SigField::QciiID1, 2, "e0f1x2", "E012"},
        {SigField::QciiID2, 2, "-dD", "DD"},
        {SigField::DtmfID, 3, "c*#0d1", "*#0"}, // three characters although the code has room for 8
    };
    for (const Case& c : cases) {
        while (w->detail().currentSlot() != c.slot) Click(w->NextChannel);
        auto* edit = static_cast<QLineEdit*>(w->control(c.field));
        Retype(edit, c.keys);
        EXPECT_EQ(edit->text(), c.shown) << c.keys;
        EXPECT_EQ(w->detail().value(c.field).text, c.shown) << c.keys;
    }

    // A full box takes nothing but Backspace.
    Click(w->NextChannel); // slot 1
    QTest::keyClick(w->MdcID, '7');
    EXPECT_EQ(w->MdcID->text(), "1A23");
    QTest::keyClick(w->MdcID, Qt::Key_Backspace);
    QTest::keyClick(w->MdcID, '7');
    EXPECT_EQ(w->MdcID->text(), "1A27");

    Choose(w->SignallingType, "DTMF/PHONE");
    Retype(w->PhoneAccCode, "*#0ab1234567");
    EXPECT_EQ(w->PhoneAccCode->text(), "*#0AB123");
}

// A full box takes a key that replaces selected characters, as every text box does.
TEST_F(SigSetting2Test, TypingOverASelectionReplacesItInAFullBox) {
    open("5A0300" + kMdc + kQcii + "2C0F001E00E0000000FFFFFFFFFFFFFFFF120400940000");
    const struct {
        SigField field;
        int slot;
        const char* before; // typed first
        int from, length;   // the selection
        char key;
        const char* shown;
    } cases[] = {
        {SigField::MdcID, 1, "", 0, 4, '9', "9"},          // all of "1234"
        {SigField::MdcGroupID, 1, "", 1, 1, 'a', "5A7"},   // the middle of "567", lower case raised
        {SigField::QciiID1, 2, "", 0, 4, 'x', "15A6"},     // a key outside the set changes nothing
        {SigField::DtmfID, 3, "*#0", 0, 1, '1', "1#0"},    // full at three characters
    };
    for (const auto& c : cases) {
        while (w->detail().currentSlot() != c.slot) Click(w->NextChannel);
        auto* edit = static_cast<QLineEdit*>(w->control(c.field));
        if (*c.before) Retype(edit, c.before);
        edit->setFocus();
        edit->setSelection(c.from, c.length);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text(), c.shown) << c.key;
        EXPECT_EQ(w->detail().value(c.field).text, c.shown) << c.key;
    }
}

TEST_F(SigSetting2Test, PastedTextIsHeldLikeTypedText) {
    open("5A0100" + kMdc, 1);
    QApplication::clipboard()->setText("9x8y7-6");
    if (QApplication::clipboard()->text() != "9x8y7-6") GTEST_SKIP() << "no clipboard on this platform";
    Retype(w->MdcID, "");
    QTest::keyClick(w->MdcID, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->MdcID->text(), "9876");
    EXPECT_EQ(w->detail().value(SigField::MdcID).text, "9876");
}

TEST_F(SigSetting2Test, YesOkHandsBackThreeRecordsWithPaddedIdentifiers) {
    open("5A0200" + kMdc + kQcii, 2);
    Retype(w->MdcID, "12");
    Click(w->NextChannel);
    Click(w->BackChannel);
    EXPECT_EQ(w->MdcID->text(), "0012"); // written back into the box when the slot was stored
    Click(w->YesOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(sections.signallingCount, 3);
    ASSERT_EQ(Hex(sections.signalling).size(), 144u);
    EXPECT_EQ(Hex(sections.signalling).substr(0, 4), "5A03");
    EXPECT_EQ(record(1).substr(18, 4), "0012");
    EXPECT_EQ(record(2), kQcii);
    EXPECT_EQ(record(3), std::string(46, 'F'));
}

TEST_F(SigSetting2Test, CancelDropsAllEdits) {
    const std::string block = "5A0200" + kMdc + kQcii;
    open(block, 2);
    Retype(w->MdcID, "99");
    Choose(w->SignallingType, "关闭");
    Click(w->NextChannel);
    Click(w->Cancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(Hex(sections.signalling), block);
    EXPECT_EQ(sections.signallingCount, 2);
}

} // namespace
} // namespace zr
