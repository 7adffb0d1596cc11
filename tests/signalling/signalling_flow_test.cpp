// The signalling windows as the main window opens them: list, detail editor, and the encode that
// puts their block into the memory image with its checksum.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "history/undo_history.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"
#include "image_text.h"
#include "signalling/sig_setting2_window.h"
#include "signalling/sig_setting_window.h"
#include "signalling/window_helpers.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::Choose;
using test::Click;
using test::BytesOf;
using test::Hex;
using test::FakePrompter;
using test::Retype;

class SignallingFlowTest : public ::testing::Test {
protected:
    FakePrompter prompter;
    TORV w{prompter};

    void SetUp() override {
        w.show();
        ASSERT_TRUE(w.decodeImage()); // the built-in image with its channels and one MDC-1200 entry
        w.rebaselineUndo();           // as at start-up: nothing changed yet
    }
    SigSetting* openList() {
        Click(w.Signal1);
        auto* list = qobject_cast<SigSetting*>(w.signallingListWindow.data());
        EXPECT_NE(list, nullptr);
        return list;
    }
    std::string memory() const { return StripLineBreaks(w.memoryText().toStdString()); }
    Image image() const { return *w.image(); }
};

TEST_F(SignallingFlowTest, TwoSlotsWithMdcIdsReachTheImageSealed) {
    // Start from a radio without signalling: switch the built-in entry off and encode.
    SigSetting* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // the main window stays usable
    Click(list->SigEnabled[0]);
    Click(list->OKButton);
    ASSERT_TRUE(w.encodeImage());
    EXPECT_EQ(ReadDistinguish(image()).signallingCount, 0);

    list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->SigEnabled[0]->isChecked());
    Click(list->SigEnabled[0]);
    Click(list->SigEnabled[1]);
    Click(list->Senior);
    auto* detail = qobject_cast<SigSetting2*>(w.signallingDetailWindow.data());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(w.sections().signallingCount, 2); // the list stored its block before handing over
    Retype(detail->MdcID, "1234");
    Click(detail->NextChannel);
    EXPECT_EQ(detail->SignallingType->currentText(), "MDC-1200");
    Retype(detail->MdcID, "77");
    Click(detail->YesOK);
    EXPECT_EQ(w.sections().signallingCount, 3);
    EXPECT_TRUE(prompter.shown.empty());

    ASSERT_TRUE(w.encodeImage());
    const std::string image = memory();
    const Sections s = ReadDistinguish(this->image());
    ASSERT_EQ(s.signallingCount, 3);
    const std::string section = Hex(s.signalling);
    ASSERT_EQ(section.size(), 144u);
    // Right after the channel block, at the address the options section names.
    EXPECT_EQ(image.find(section), size_t(2 * (kChannelSectionStart + kSectionHeadBytes + kChannelRecordBytes * s.channelCount)));
    EXPECT_EQ(section.substr(0, 4), "5A03");
    EXPECT_EQ(section.substr(6 + 18, 4), "1234");
    EXPECT_EQ(section.substr(52 + 18, 4), "0077");
    EXPECT_EQ(section.substr(98), std::string(46, 'F'));
    std::string unsealed = section;
    unsealed.replace(4, 2, "00");
    EXPECT_EQ(section.substr(4, 2), RepairCount(unsealed));
    EXPECT_TRUE(CheckImage(image).allHold());

    // Read back into the list: two enabled MDC-1200 slots, the all-F record as an unchecked slot.
    ASSERT_TRUE(w.decodeImage());
    list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->SigEnabled[1]->isChecked());
    EXPECT_EQ(list->SigType[1]->currentText(), "MDC-1200");
    EXPECT_FALSE(list->SigEnabled[2]->isChecked());
    EXPECT_EQ(list->SigType[2]->currentText(), "无");
}

// Cancel in the detail editor that Advanced opened gives up the whole visit: the list's change that
// Advanced stored goes too, and no step is recorded. OK keeps it, changed in the editor or not.
TEST_F(SignallingFlowTest, CancelInTheEditorOpenedFromTheListLeavesTheListAsBeforeAdvanced) {
    w.rebaselineUndo();
    const Sections before = w.sections();
    const int steps = w.undoHistory()->stack()->count();
    for (const bool ok : {false, true}) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the windows closed last round
        SigSetting* list = openList();
        ASSERT_NE(list, nullptr);
        Click(list->SigEnabled[1]);
        Choose(list->SigType[1], "QCII");
        Click(list->Senior);
        auto* detail = qobject_cast<SigSetting2*>(w.signallingDetailWindow.data());
        ASSERT_NE(detail, nullptr);
        Click(ok ? detail->YesOK : detail->Cancel);
        if (!ok) {
            EXPECT_EQ(w.sections().signalling, before.signalling);
            EXPECT_EQ(w.sections().signallingCount, before.signallingCount);
            EXPECT_EQ(w.undoHistory()->stack()->count(), steps);
        } else {
            EXPECT_EQ(w.sections().signallingCount, 2);
            EXPECT_EQ(w.undoHistory()->stack()->count(), steps + 1);
        }
    }
}

// Three MDC-1200 entries whose last ten bytes no control shows hold something of the radio's own.
std::string RecordWithHiddenBytes(const char* id) {
    std::string r(DetailDefaultRecord(SignallingType::Mdc1200));
    r.replace(18, 4, id);
    r.replace(26, 20, "DEADBEEF0A0B0CC0FFEE");
    return r;
}

TEST_F(SignallingFlowTest, LookingAtEntriesChangesNoByteAndAnEditKeepsWhatNoControlShows) {
    Sections three = ReadDistinguish(DefaultImage());
    three.signalling = BytesOf("5A0300" + RecordWithHiddenBytes("1111") + RecordWithHiddenBytes("2222") + RecordWithHiddenBytes("3333"));
    three.signallingCount = 3;
    w.setImage(AssembleImage(three));
    ASSERT_TRUE(w.decodeImage());
    w.rebaselineUndo();
    const Sections opened = w.sections();
    const int steps = w.undoHistory()->stack()->count();

    // The list's OK, then the list's 高级设置, paging all round and OK: nothing changed, nothing recorded.
    Click(openList()->OKButton);
    Click(openList()->Senior);
    auto* detail = qobject_cast<SigSetting2*>(w.signallingDetailWindow.data());
    ASSERT_NE(detail, nullptr);
    for (int i = 0; i < 3; ++i) Click(detail->NextChannel);
    Click(detail->BackChannel);
    Click(detail->YesOK);
    EXPECT_EQ(w.sections().signalling, opened.signalling);
    EXPECT_EQ(w.sections().signallingCount, 3);
    EXPECT_EQ(w.undoHistory()->stack()->count(), steps);

    // Entry 2's ID edited: its other bytes stay, the other entries are untouched, one step.
    Click(openList()->Senior);
    detail = qobject_cast<SigSetting2*>(w.signallingDetailWindow.data());
    ASSERT_NE(detail, nullptr);
    Click(detail->NextChannel);
    Retype(detail->MdcID, "4567");
    Click(detail->NextChannel);
    Click(detail->YesOK);
    std::string want = Hex(opened.signalling);
    want.replace(6 + 46 + 18, 4, "4567");
    EXPECT_EQ(Hex(w.sections().signalling), want);
    EXPECT_EQ(w.undoHistory()->stack()->count(), steps + 1);
}

TEST_F(SignallingFlowTest, OkWithoutAChangeKeepsTheEntryCount) {
    w.rebaselineUndo(); // the decode of the set-up is where the history starts
    const Sections opened = w.sections(); // the built-in image: one entry
    ASSERT_EQ(opened.signallingCount, 1);
    const int steps = w.undoHistory()->stack()->count();
    Click(openList()->Senior);
    auto* detail = qobject_cast<SigSetting2*>(w.signallingDetailWindow.data());
    ASSERT_NE(detail, nullptr);
    Click(detail->NextChannel);
    Click(detail->YesOK);
    EXPECT_EQ(w.sections().signallingCount, 1);
    EXPECT_EQ(w.sections().signalling, opened.signalling);
    EXPECT_EQ(w.undoHistory()->stack()->count(), steps);
}

TEST_F(SignallingFlowTest, OneSignallingWindowAtATimeAndClosedWithTheMainWindow) {
    SigSetting* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(openList(), list); // a second click brings the open list forward
    Click(list->Senior);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.signallingListWindow.isNull());
    QPointer<QWidget> detail = w.signallingDetailWindow;
    ASSERT_FALSE(detail.isNull());
    // While the detail editor is open, the list would store over it: the editor comes forward instead.
    Click(w.Signal1);
    EXPECT_TRUE(w.signallingListWindow.isNull());

    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(detail.isNull());
}

} // namespace
} // namespace zr
