// Whose alignment a write puts into a radio, and the merge that keeps the radio's own with every check
// sealed again.
#include <gtest/gtest.h>

#include "image/alignment_rule.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"

using namespace zr;

namespace {

std::string WithSerial(std::string image, const std::string& tenBytesHex) {
    image.replace(0, 20, tenBytesHex);
    return image;
}
const std::string kZR18000001 = "5A523138303030303031", kZR18000777 = "5A523138303030373737";

struct RuleCase {
    const char* name;
    std::string imageSerial, radioSerial;
    bool builtIn, chose;
    AlignmentWrite expected;
};

class Rule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rule, DecidesByTheSerialTheRadioAnswered) {
    const RuleCase& c = GetParam();
    const std::string image = WithSerial(DefaultImage(), c.imageSerial);
    EXPECT_EQ(DecideAlignment(image, c.radioSerial + "00062304020200", c.builtIn, c.chose), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rule,
    ::testing::Values(
        RuleCase{"ReadFromThisRadio", kZR18000001, kZR18000001, false, false, AlignmentWrite::AsIs},
        RuleCase{"ThisRadioTheChoiceChangesNothing", kZR18000001, kZR18000001, false, true, AlignmentWrite::AsIs},
        RuleCase{"DigitsOfEitherCase", "5a523138303030303031", kZR18000001, false, false, AlignmentWrite::AsIs},
        RuleCase{"AnotherRadio", kZR18000777, kZR18000001, false, false, AlignmentWrite::KeepRadios},
        RuleCase{"AnotherRadioByChoice", kZR18000777, kZR18000001, false, true, AlignmentWrite::ImagesByChoice},
        RuleCase{"BuiltInDataEvenWithTheSameSerial", kZR18000001, kZR18000001, true, false, AlignmentWrite::KeepRadios},
        RuleCase{"BuiltInDataByChoice", kZR18000001, kZR18000001, true, true, AlignmentWrite::ImagesByChoice},
        RuleCase{"BlankZeros", std::string(20, '0'), std::string(20, '0'), false, false, AlignmentWrite::KeepRadios},
        RuleCase{"BlankFF", std::string(20, 'F'), std::string(20, 'F'), false, false, AlignmentWrite::KeepRadios},
        RuleCase{"BlankSpaces", "20202020202020202020", "20202020202020202020", false, false, AlignmentWrite::KeepRadios},
        RuleCase{"BlankDigitZero", "30303030303030303030", "30303030303030303030", false, false,
                 AlignmentWrite::KeepRadios}),
    [](const auto& info) { return std::string(info.param.name); });

// A radio whose every byte differs from the built-in image's.
std::string RadioHead() {
    std::string head;
    for (int k = 0; k < kAlignmentHeadBytes; ++k) head += ByteHex(uint8_t(k * 7 + 3));
    return head;
}

TEST(KeepRadioAlignment, TheRadiosTrimsAndCalibrationGoInEverythingElseIsTheImagesAllChecksHold) {
    const std::string image = DefaultImage(), head = RadioHead();
    const auto kept = KeepRadioAlignment(image, head);
    ASSERT_TRUE(kept) << kept.error();
    for (int k = 0; k < kImageBytes; ++k) {
        const uint8_t got = *ByteAt(*kept, k), img = *ByteAt(image, k);
        if (k >= 18 && k <= 62 && k != 58) {
            EXPECT_EQ(got, *ByteAt(head, k)) << "alignment byte " << k;
        } else if (k == 58) { // squelch and the undecoded bits the radio's, system deviation the image's
            EXPECT_EQ(got, uint8_t((*ByteAt(head, 58) & ~0x10) | (img & 0x10)));
        } else if (k == 81) {
            EXPECT_EQ(got, *ByteAt(head, 81)) << "maximum volume";
        } else if (k != 63 && k != 96 && k != kImageChecksumByte) {
            EXPECT_EQ(got, img) << "byte " << k;
        }
    }
    EXPECT_TRUE(CheckImage(*kept).allHold());
    EXPECT_EQ(TrimsOf(*kept), TrimsOf(head));
}

TEST(KeepRadioAlignment, ACheckThatFailedBeforeIsNotSealedOverAndAShortHeadIsRefused) {
    std::string damaged = DefaultImage();
    SetByte(damaged, 63, uint8_t(*ByteAt(damaged, 63) + 1)); // the alignment checksum, sent with --force
    const auto kept = KeepRadioAlignment(damaged, RadioHead());
    ASSERT_TRUE(kept);
    // The checks that failed (alignment, and with it the whole image's) still fail; the rest still hold.
    const ChecksumReport r = CheckImage(*kept);
    EXPECT_FALSE(r.alignment);
    EXPECT_FALSE(r.image);
    EXPECT_TRUE(r.identity && r.options && r.channel && r.signalling && r.signallingAddress);
    EXPECT_EQ(ByteAt(*kept, 63), ByteAt(damaged, 63));

    EXPECT_FALSE(KeepRadioAlignment(DefaultImage(), RadioHead().substr(0, 150)));
    EXPECT_FALSE(KeepRadioAlignment("12", RadioHead()));
}

TEST(Trims, AsTheWindowShowsThem) {
    const Trims t = TrimsOf(DefaultImage());
    EXPECT_EQ(TrimsText(t, false), "power 30/50/80, squelch 4, max volume 245, deviation 9, oscillator 88");
    EXPECT_EQ(TrimsText(t, true), "功率 30/50/80，静噪 4，音量上限 245，偏离 9，振荡器 88");
}

} // namespace
