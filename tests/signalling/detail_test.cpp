#include "signalling/signalling_detail.h"

#include <gtest/gtest.h>

using namespace zr;

namespace {
const std::string kOff(46, 'F');
std::string Mdc() { return std::string(DetailDefaultRecord(SignallingType::Mdc1200)); }
std::string Phone() { return std::string(DetailDefaultRecord(SignallingType::DtmfPhone)); }
} // namespace

TEST(SignallingDetail, OpensOnAnEmptyBlock) {
    SignallingDetail d("");
    EXPECT_EQ(d.workingBlock(), std::string(144, 'F'));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(d.currentSlot(), n);
        EXPECT_EQ(d.slotCaption(), "共3个信令，当前：信令" + std::to_string(n));
        EXPECT_EQ(d.type(), SignallingType::Off);
        d.next();
    }
    EXPECT_EQ(d.currentSlot(), 1);
    EXPECT_EQ(d.values(), InitialFieldValues());
}

TEST(SignallingDetail, SlotWalkWrapsAndStores) {
    const std::string list = "5A0100" + std::string(ListDefaultRecord(SignallingType::Mdc1200));
    SignallingDetail d(list);
    EXPECT_EQ(d.workingBlock(), list + std::string(92, 'F')); // padded to three records
    EXPECT_EQ(d.type(), SignallingType::Mdc1200);
    EXPECT_EQ(d.value(SigField::MDCPTTID).number, 1); // digit 11 "7"

    d.back();
    EXPECT_EQ(d.currentSlot(), 3);
    // Leaving slot 1 stored it: the detail editor's own default for the digits it does not show.
    EXPECT_EQ(d.workingBlock().substr(6, 46), "2E0F001E00704000004539E00000008000000000000000");
    d.back();
    EXPECT_EQ(d.currentSlot(), 2);
    d.next();
    d.next();
    EXPECT_EQ(d.currentSlot(), 1);

    // MDC-1200 to "关闭", then moving on: 46 "F".
    d.selectType(SignallingType::Off);
    d.next();
    EXPECT_EQ(d.workingBlock().substr(6, 46), kOff);
}

TEST(SignallingDetail, TypeDigitNineLoadsAsPhone) {
    SignallingDetail d("5A0300" + kOff + Phone() + kOff);
    d.next();
    EXPECT_EQ(d.type(), SignallingType::DtmfPhone);
    EXPECT_EQ(d.value(SigField::PhoneAccCode).text, "*");
}

TEST(SignallingDetail, FieldsOutliveSlotsAndTypeSwitches) {
    SignallingDetail d("5A0300" + Mdc() + kOff + kOff);
    d.setValue(SigField::MdcID, {0, "12"});
    d.next(); // slot 2 is off: nothing is loaded, the ID shows as stored
    EXPECT_EQ(d.value(SigField::MdcID).text, "0012");
    EXPECT_EQ(d.workingBlock().substr(6 + 18, 4), "0012");

    // A new type on slot 2 starts from what its fields hold: here their initial selections and texts
    // (0.1 s, side tones off, first list entries), not the type's default record.
    d.selectType(SignallingType::DtmfPhone);
    d.setValue(SigField::PhoneOver, {1, {}});
    d.next();
    EXPECT_EQ(d.workingBlock().substr(52, 46), "290F00060000800000B1234567C1234567040303000000");
    // Slot 3 is off; the phone fields keep what slot 2 had.
    EXPECT_EQ(d.type(), SignallingType::Off);
    EXPECT_EQ(d.value(SigField::PhoneOver).number, 1);
}

TEST(SignallingDetail, ConversationResetFollowsCallType) {
    SignallingDetail d("");
    EXPECT_FALSE(d.enabled(SigField::MdcConverReset));
    d.setValue(SigField::MdcCallType, {1, {}});
    EXPECT_TRUE(d.enabled(SigField::MdcConverReset));
    EXPECT_TRUE(d.enabled(SigField::QciiConverReset));
}

TEST(SignallingDetail, AcceptReportsThreeRecordsAndSaysSoInTheHead) {
    // From the list's one-record block: the head keeps its marker and counts three.
    SignallingDetail one("5A0100" + Mdc());
    one.next();
    one.selectType(SignallingType::Qcii);
    const SignallingBlock b = one.accept();
    EXPECT_EQ(b.count, 3);
    EXPECT_EQ(b.section, "5A0300" + Mdc() + std::string(DetailDefaultRecord(SignallingType::Qcii)) + kOff);

    // From an empty block the padding head becomes a real one.
    SignallingDetail empty("");
    EXPECT_EQ(empty.accept().section, "5A0300" + std::string(138, 'F'));

    // Cancel is simply not calling accept: the working block is the window's own copy.
    SignallingDetail kept("5A0300" + Mdc() + Mdc() + Mdc());
    kept.selectType(SignallingType::Off);
    kept.next();
    EXPECT_EQ(kept.workingBlock().substr(6, 46), kOff);
}

TEST(SignallingDetail, PagingChangesNoByteAndAnEditKeepsWhatNoControlShows) {
    // Entries 2 and 3 hold bytes of the radio's own where no control looks (digits 27-46), and a held
    // time (MdcACK 00 shows as 0.5) that storing from the controls would rewrite.
    std::string odd = Mdc();
    odd.replace(2, 2, "00");
    odd.replace(26, 20, "DEADBEEF0A0B0CC0FFEE");
    const std::string block = "5A0300" + Mdc() + odd + odd;
    SignallingDetail d(block);
    for (int i = 0; i < 4; ++i) d.next();
    d.back();
    EXPECT_FALSE(d.changed());
    EXPECT_EQ(d.workingBlock(), block);

    d.back(); // slot 3
    d.setValue(SigField::MdcID, {0, "4567"});
    EXPECT_TRUE(d.changed());
    d.next();
    std::string edited = odd;
    edited.replace(18, 4, "4567");
    EXPECT_EQ(d.workingBlock(), "5A0300" + Mdc() + odd + edited);

    // A type chosen anew starts from that type's default, as before.
    d.next();
    d.selectType(SignallingType::Qcii);
    d.back();
    EXPECT_EQ(d.workingBlock().substr(52, 46), std::string(DetailDefaultRecord(SignallingType::Qcii)));
}
