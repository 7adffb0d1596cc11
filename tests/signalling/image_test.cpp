// The signalling editors' results carried into a whole image: sealed, found again, checksums holding.
#include <gtest/gtest.h>

#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"
#include "signalling/signalling_detail.h"
#include "signalling/signalling_list.h"
#include "signalling/signalling_view.h"
#include "image_text.h"

using namespace zr;
using zr::test::BytesOf;
using zr::test::Hex;

namespace {
// Assembles a whole image from the sections and requires every checksum to hold. It then reads the
// sections back, so a test compares what went in with what the image really holds.
Sections Seal(Sections s) {
    const Image memory = AssembleImage(s);
    EXPECT_TRUE(CheckImage(memory).allHold());
    return ReadDistinguish(memory);
}
} // namespace

TEST(SignallingInImage, ListThenDetailSurviveEncodeAndRead) {
    // The built-in image carries one signalling record.
    Sections s = ReadDistinguish(DefaultImage());
    ASSERT_EQ(s.signallingCount, 1);

    SignallingList list(s.signallingCount, Hex(s.signalling));
    // Enabling the second slot is allowed because the first is already on, so the list builds two
    // records.
    ASSERT_TRUE(list.setEnabled(1, true));
    const SignallingBlock fromList = list.build();
    s.signalling = BytesOf(fromList.section);
    s.signallingCount = fromList.count;
    Sections read = Seal(s);
    EXPECT_EQ(read.signallingCount, 2);
    // The first six hex digits, the section's three-byte head, are left out of the comparison;
    // only the records are compared.
    EXPECT_EQ(Hex(read.signalling).substr(6), fromList.section.substr(6));

    // The detail editor opens on what was read back. Slot 1's ID is set, then slot 2's after
    // next(), and accept() pads the result to three records.
    SignallingDetail detail(Hex(read.signalling));
    detail.setValue(SigField::MdcID, {0, "1234"});
    detail.next();
    detail.setValue(SigField::MdcID, {0, "56"});
    const SignallingBlock fromDetail = detail.accept();
    read.signalling = BytesOf(fromDetail.section);
    read.signallingCount = fromDetail.count;
    const Sections again = Seal(read);
    // All three records come back, under a checksum that covers them.
    EXPECT_EQ(again.signallingCount, 3);
    // The third record is the off padding added by accept(), and it too must survive.
    EXPECT_EQ(Hex(again.signalling).substr(6), fromDetail.section.substr(6));
    EXPECT_EQ(ChecksumOf(again.signalling), 0);
    const auto view = DescribeSignalling(again.signalling, again.signallingCount);
    // The view is indexed by slot, then by field position; position 13 holds the ID, and slot 2's
    // "56" comes back padded to "0056".
    EXPECT_EQ(view[0][13], (ViewField{"id", ViewKind::Text, "1234"}));
    EXPECT_EQ(view[1][13], (ViewField{"id", ViewKind::Text, "0056"}));
    // Position 1 holds the type, and the padded third slot reads as off.
    EXPECT_EQ(view[2][1], (ViewField{"type", ViewKind::Text, "off"}));
}

TEST(SignallingInImage, NoSlotLeavesNoSection) {
    Sections s = ReadDistinguish(DefaultImage());
    SignallingList list(s.signallingCount, Hex(s.signalling));
    // Turning off the only enabled slot leaves no slot on, so build() gives an empty block with a
    // count of 0.
    ASSERT_TRUE(list.setEnabled(0, false));
    const SignallingBlock b = list.build();
    s.signalling = BytesOf(b.section);
    s.signallingCount = b.count;
    const Image memory = AssembleImage(s);
    const ChecksumReport report = CheckImage(memory);
    EXPECT_TRUE(report.allHold());
    // The fill follows the channels directly and reads back as no section at all.
    const Sections read = ReadDistinguish(memory);
    EXPECT_TRUE(read.signalling.empty());
    EXPECT_EQ(read.signallingCount, 0);
    SignallingList reopened(read.signallingCount, Hex(read.signalling));
    // Reopening an empty section gives three disabled slots, and building them again still gives
    // the empty block.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(reopened.slot(i).enabled);
    EXPECT_EQ(reopened.build(), SignallingBlock{});
}
