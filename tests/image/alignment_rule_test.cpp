// Whose alignment a write puts into a radio, and the merge that keeps the radio's own with every check
// sealed again.
#include <gtest/gtest.h>

#include "image/alignment_rule.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"
#include "image_text.h"

using namespace zr;
using zr::test::BytesOf;
using zr::test::Img;

namespace {

// The default image as hex text, two digits per byte.
std::string DefaultText() { return DefaultImage().hex(); }

// The serial occupies the first ten bytes, that is, the first 20 hex digits.
std::string WithSerial(std::string image, const std::string& tenBytesHex) {
    image.replace(0, 20, tenBytesHex);
    return image;
}
const std::string kZR18000001 = "5A523138303030303031", kZR18000777 = "5A523138303030373737";

// source and originSerial describe where the image came from; radioSerial is what the radio's
// first ten bytes hold. chose is the user's choice to write the image's own alignment anyway.
struct RuleCase {
    const char* name;
    ImageSource source;
    std::string originSerial, radioSerial;
    bool chose;
    AlignmentWrite expected;
};

class Rule : public ::testing::TestWithParam<RuleCase> {};

// The rule asks where the image came from, never the serial number its bytes bear now.
TEST_P(Rule, DecidesByWhereTheImageCameFrom) {
    const RuleCase& c = GetParam();
    const ImageOrigin origin{c.source, c.originSerial, {}};
    // The radio's head is its serial followed by seven more bytes, which stay the same in every
    // case.
    EXPECT_EQ(DecideAlignment(origin, BytesOf(c.radioSerial + "00062304020200"), c.chose), c.expected);
}

constexpr auto kRadio = ImageSource::Radio, kFile = ImageSource::File, kTemplate = ImageSource::Template;

// Only a radio or file origin whose serial matches the radio's gives AsIs, with the hex compared
// ignoring case, and the choice changes nothing then. A different serial, a template, a blank
// serial (all 0x00, all 0xFF, spaces or digit zeros) or no serial keeps the radio's alignment,
// unless the user chose otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rule,
    ::testing::Values(
        RuleCase{"ReadFromThisRadio", kRadio, kZR18000001, kZR18000001, false, AlignmentWrite::AsIs},
        RuleCase{"OpenedFileOfThisRadio", kFile, kZR18000001, kZR18000001, false, AlignmentWrite::AsIs},
        RuleCase{"ThisRadioTheChoiceChangesNothing", kRadio, kZR18000001, kZR18000001, true, AlignmentWrite::AsIs},
        RuleCase{"DigitsOfEitherCase", kFile, "5A523138303030303031", "5a523138303030303031", false, AlignmentWrite::AsIs},
        RuleCase{"AnotherRadio", kFile, kZR18000777, kZR18000001, false, AlignmentWrite::KeepRadios},
        RuleCase{"AnotherRadioByChoice", kRadio, kZR18000777, kZR18000001, true, AlignmentWrite::ImagesByChoice},
        RuleCase{"TemplateEvenWithTheSameSerial", kTemplate, kZR18000001, kZR18000001, false, AlignmentWrite::KeepRadios},
        RuleCase{"TemplateByChoice", kTemplate, kZR18000001, kZR18000001, true, AlignmentWrite::ImagesByChoice},
        RuleCase{"BlankZeros", kRadio, std::string(20, '0'), std::string(20, '0'), false, AlignmentWrite::KeepRadios},
        RuleCase{"BlankFF", kRadio, std::string(20, 'F'), std::string(20, 'F'), false, AlignmentWrite::KeepRadios},
        RuleCase{"BlankSpaces", kFile, "20202020202020202020", "20202020202020202020", false, AlignmentWrite::KeepRadios},
        RuleCase{"BlankDigitZero", kFile, "30303030303030303030", "30303030303030303030", false,
                 AlignmentWrite::KeepRadios},
        RuleCase{"NoSerialKnown", kFile, "", kZR18000001, false, AlignmentWrite::KeepRadios}),
    [](const auto& info) { return std::string(info.param.name); });

// A template is the built-in identity and alignment, whatever else changed; one byte of either makes
// the image some radio's.
TEST(IsTemplate, TheBuiltInIdentityAndAlignmentWhateverElse) {
    // Copies the default image with one byte replaced.
    const auto changed = [](int byte, uint8_t value) {
        Image image = DefaultImage();
        image[byte] = value;
        return image;
    };
    // Byte 58 mixes setting and alignment bits. Flipping 0x10, the system deviation, keeps a
    // template; flipping 0x01, squelch, does not.
    const uint8_t squelchBits = DefaultImage()[58];
    struct Case {
        const char* what;
        Image image;
        bool isTemplate;
    } cases[] = {
        {"the built-in data", DefaultImage(), true},
        {"a channel changed", changed(130, 0x12), true},
        {"a setting changed", changed(80, 0x3C), true},
        {"the system deviation bit (a setting)", changed(58, uint8_t(squelchBits ^ 0x10)), true},
        {"the identity checksum only", changed(17, 0x00), true},
        {"another serial number", Img(WithSerial(DefaultText(), kZR18000777)), false},
        {"the version", changed(11, 0x07), false},
        {"a power trim", changed(42, 0x11), false},
        {"the squelch level", changed(58, uint8_t(squelchBits ^ 0x01)), false},
        {"a calibration byte no editor shows", changed(20, 0x5A), false},
    };
    // The identity checksum byte 17 alone keeps a template; the serial, version byte 11, power
    // trim byte 42 and calibration byte 20 do not.
    for (const Case& c : cases) EXPECT_EQ(IsTemplate(c.image), c.isTemplate) << c.what;
    EXPECT_EQ(OriginOfFile(DefaultImage()).source, ImageSource::Template);
    EXPECT_EQ(OriginOfFile(changed(42, 0x11)).source, ImageSource::File);
    EXPECT_EQ(OriginOfRead(DefaultImage()).source, ImageSource::Radio); // a radio holding it is still that radio
}

// A radio whose every byte differs from the built-in image's.
std::string RadioHead() {
    std::string head;
    // uint8_t wraps the value: byte 0 is 0x03, byte 1 is 0x0A, and byte 37 gives 262 − 256 = 0x06.
    for (int k = 0; k < kAlignmentHeadBytes; ++k) head += ByteHex(uint8_t(k * 7 + 3));
    return head;
}

TEST(KeepRadioAlignment, TheRadiosTrimsAndCalibrationGoInEverythingElseIsTheImagesAllChecksHold) {
    const std::string image = DefaultText(), head = RadioHead();
    const auto kept = KeepRadioAlignment(image, head);
    ASSERT_TRUE(kept) << kept.error();
    // Bytes 18–62 other than 58, and byte 81, come from the radio. Bytes 63, 96 and the image
    // checksum are not compared one by one; instead, every check must hold afterwards.
    for (int k = 0; k < kImageBytes; ++k) {
        const uint8_t got = *ByteAt(*kept, k), img = *ByteAt(image, k);
        if (k >= 18 && k <= 62 && k != 58) {
            EXPECT_EQ(got, *ByteAt(head, k)) << "alignment byte " << k;
        } else if (k == 58) { // squelch and the undecoded bits the radio's, system deviation the image's
            // Byte 58 of the head is 58·7+3 = 409 → 0x99. The result is therefore 0x89 plus the
            // image's 0x10 bit.
            EXPECT_EQ(got, uint8_t((*ByteAt(head, 58) & ~0x10) | (img & 0x10)));
        } else if (k == 81) {
            EXPECT_EQ(got, *ByteAt(head, 81)) << "maximum volume";
        } else if (k != 63 && k != 96 && k != kImageChecksumByte) {
            EXPECT_EQ(got, img) << "byte " << k;
        }
    }
    EXPECT_TRUE(CheckImage(*kept).allHold());
    EXPECT_EQ(TrimsOf(BytesOf(*kept)), TrimsOf(BytesOf(head)));
}

TEST(KeepRadioAlignment, ACheckThatFailedBeforeIsNotSealedOverAndAShortHeadIsRefused) {
    std::string damaged = DefaultText();
    SetByte(damaged, 63, uint8_t(*ByteAt(damaged, 63) + 1)); // the alignment checksum, sent with --force
    const auto kept = KeepRadioAlignment(damaged, RadioHead());
    ASSERT_TRUE(kept);
    // The checks that failed (alignment, and with it the whole image's) still fail; the rest still hold.
    const ChecksumReport r = CheckImage(*kept);
    EXPECT_FALSE(r.alignment);
    EXPECT_FALSE(r.image);
    EXPECT_TRUE(r.identity && r.options && r.channel && r.signalling && r.signallingAddress);
    EXPECT_EQ(ByteAt(*kept, 63), ByteAt(damaged, 63));

    // A head cut to 150 hex digits (75 bytes) and an image of one byte are both refused.
    EXPECT_FALSE(KeepRadioAlignment(DefaultText(), RadioHead().substr(0, 150)));
    EXPECT_FALSE(KeepRadioAlignment("12", RadioHead()));
}

TEST(Trims, AsTheWindowShowsThem) {
    const Trims t = TrimsOf(DefaultImage().bytes);
    // The trims of the default image, in English and in Chinese, the Chinese text using full-width
    // commas.
    EXPECT_EQ(TrimsText(t, false), "power 30/50/80, squelch 4, max volume 245, deviation 9, oscillator 88");
    EXPECT_EQ(TrimsText(t, true), "功率 30/50/80，静噪 4，音量上限 245，偏离 9，振荡器 88");
}

} // namespace
