/*
 * Checks DescribeSignalling, which turns a signalling section given as hex text plus a record
 * count into one entry per slot of key/value fields, by rendering each entry as a single line and
 * comparing it whole. The first test feeds one record of each type and then a DTMF default record.
 * The second covers records shown as off, a count above what is kept, an empty input and a section
 * too short for its count.
 */
#include "signalling/signalling_view.h"

#include <gtest/gtest.h>

#include "image_text.h"

#include "signalling/signalling_record.h"

using namespace zr;
using zr::test::BytesOf;

namespace {
// Joins the fields as key=value pairs, each followed by a space, so an entry holding slot 1 and
// type MDC-1200 renders as "slot=1 type='MDC-1200' ". Text is quoted, null prints as null, and any
// other kind is copied as it stands.
std::string Render(const ViewEntry& e) {
    std::string out;
    for (const auto& f : e) {
        out += f.key + "=";
        switch (f.kind) {
        case ViewKind::Text: out += "'" + f.value + "'"; break;
        case ViewKind::Null: out += "null"; break;
        default: out += f.value;
        }
        out += " ";
    }
    return out;
}
} // namespace

TEST(SignallingView, DecodesEveryTypeAsAPersonReadsIt) {
    const std::string mdc = "2E0F001E00704000004539E00000008000000000000000";       // the built-in image's
    const std::string qcii = std::string(ListDefaultRecord(SignallingType::Qcii));
    const std::string phone = "290F001E0060900000BFFFFFFFCFFFFFFF1204FF000000";     // hold FF: past the list
    // The three records follow the header text in slot order, so slot 1 decodes mdc, slot 2 the
    // QCII default and slot 3 phone.
    const auto view = DescribeSignalling(BytesOf("5A03BC" + mdc + qcii + phone), 3);
    ASSERT_EQ(view.size(), 3u);
    EXPECT_EQ(Render(view[0]),
              "slot=1 type='MDC-1200' ack_preamble_s=0.5 retry_wait_s=0.0 pre_time_s=0.5 ptt_id='post' "
              "ptt_side_tone=true ptt_short_side_tone=true pl_dpl_on_transmit=false signalling_squelch=false "
              "conversation_reset='manual' tone_reset='manual' call_type='call alert' id='4539' group_id='000' ");
    EXPECT_EQ(Render(view[1]),
              "slot=2 type='QCII' call_led=false pl_dpl_on_transmit=false signalling_squelch=false "
              "conversation_reset='manual' tone_reset='manual' call_type='call alert' id1='15A6' id2='0898' ");
    EXPECT_EQ(Render(view[2]),
              "slot=3 type='DTMF/PHONE' pre_time_s=0.5 ptt_side_tone=true ptt_short_side_tone=true "
              "override_bcl=false access_code='*' deaccess_code='#' duration_ms=297.0 interval_ms=66.0 hold_ms=null ");

    const auto dtmf = DescribeSignalling(BytesOf("5A0100" + std::string(ListDefaultRecord(SignallingType::Dtmf))), 1);
    EXPECT_EQ(Render(dtmf[0]),
              "slot=1 type='DTMF' pre_time_s=0.5 ptt_id='pre' ptt_side_tone=true ptt_short_side_tone=true "
              "id='001' duration_ms=297.0 interval_ms=66.0 ");
}

TEST(SignallingView, OffEntriesAndCounts) {
    std::string neitherPtt = "2E0F001E00604000004539E00000008000000000000000"; // digit 11: 0110
    const std::string unknown = "2A" + std::string(44, '0');
    const std::string block = "5A05BC" + std::string(46, 'F') + unknown + neitherPtt + neitherPtt;
    // The first record is all F digits and the second starts with 2A and is otherwise zeros; both
    // render as off.
    const auto view = DescribeSignalling(BytesOf(block), 5); // held to 3
    ASSERT_EQ(view.size(), 3u);
    EXPECT_EQ(Render(view[0]), "slot=1 type='off' ");
    EXPECT_EQ(Render(view[1]), "slot=2 type='off' ");
    // Field 5 of slot 3 is ptt_id; with neither PTT choice set, it is a null field with no value
    // rather than text.
    EXPECT_EQ(view[2][5], (ViewField{"ptt_id", ViewKind::Null, {}}));

    EXPECT_TRUE(DescribeSignalling({}, 0).empty());
    // A count the section cannot hold: the missing records are off.
    const auto cut = DescribeSignalling(BytesOf("5A0200" + neitherPtt.substr(0, 30)), 2);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(Render(cut[0]), "slot=1 type='off' ");
    EXPECT_EQ(Render(cut[1]), "slot=2 type='off' ");
}
