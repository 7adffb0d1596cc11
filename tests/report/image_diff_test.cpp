/*
 * Tests DiffImages and ImageDiffText. DiffImages compares two hex memory images under a language
 * and two display names. Field changes come out as readable lines in `fields`. Every other changed
 * byte comes out in `bytes`, with a `where` label and an address. ImageDiffText joins both into
 * one report. The helpers let each test fix up one image, diff it against the fixture and look for
 * exact lines.
 */
#include "report/image_diff.h"

#include <gtest/gtest.h>

#include "csv/csv_test_support.h"
#include "image/hex.h"

using namespace zr;
using namespace zr::test;

namespace {

// Matches a whole line exactly, so a wrong value or a wrong unit after the label fails the check.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The diff of two valid images: a refusal fails the test.
ImageDiff Diffed(std::string_view a, std::string_view b, Language lang, const std::string& nameA = "A",
               const std::string& nameB = "B") {
    // A refusal is recorded as a non-fatal failure, and an empty ImageDiff is returned, so the
    // calling test still runs its checks and reports them.
    Result<ImageDiff> d = DiffImages(a, b, lang, nameA, nameB);
    if (!d) {
        ADD_FAILURE() << "refused: " << d.error();
        return {};
    }
    return std::move(*d);
}

// Keeps only the location labels, in the order DiffImages listed the bytes.
std::vector<std::string> Wheres(const ImageDiff& d) {
    std::vector<std::string> out;
    for (const auto& b : d.bytes) out.push_back(b.where);
    return out;
}

TEST(ImageDiff, EqualImagesHaveNoDifferences) {
    const std::string image = FixtureImage("three_channels.Pex");
    const ImageDiff d = Diffed(image, image, Language::English);
    EXPECT_TRUE(d.equal);
    EXPECT_TRUE(d.fields.empty() && d.bytes.empty());
    EXPECT_EQ(ImageDiffText(d, Language::English), "");
}

// Changes five decoded fields, then one raw byte that no decoded field covers. The raw byte is the
// second 18-byte channel record, its byte 11.
TEST(ImageDiff, EditedFieldsAreNamedInWordsAndTheRestByAddress) {
    const std::string a = FixtureImage("three_channels.Pex");
    auto d = DecodeText(a, Language::English);
    d->settings.squelch += 1;
    d->settings.tot = 60;
    ChannelGrid g = d->grid;
    g[2].rxFreq = "410.02500";
    g[0].txTone = "D754N";
    g[1].power = "High";
    std::string b = Encode(*d, g);
    // A byte no editor shows: record 2, byte 11.
    SetByte(b, kChannelSectionStart + 3 + 18 + 11, 0x07);

    const ImageDiff diff = Diffed(a, b, Language::English);
    EXPECT_FALSE(diff.equal);
    const int squelch = DecodeText(a, Language::English)->settings.squelch;
    EXPECT_TRUE(Has(diff.fields, "squelch " + std::to_string(squelch) + " -> " + std::to_string(squelch + 1)));
    EXPECT_TRUE(Has(diff.fields, "time-out timer off -> 60 s"));
    EXPECT_TRUE(Has(diff.fields, "channel 3 receive frequency 174.00000 -> 410.02500"));
    EXPECT_TRUE(Has(diff.fields, "channel 1 transmit tone D023I -> D754N"));
    EXPECT_TRUE(Has(diff.fields, "channel 2 power Middle -> High"));
    // Exactly five field lines, so the raw byte shows up only among the bytes.
    EXPECT_EQ(diff.fields.size(), 5u);

    const auto wheres = Wheres(diff);
    EXPECT_TRUE(Has(wheres, "channel 2 byte 11"));
    // Each edited section's checksum byte changes with it and is listed by name.
    EXPECT_TRUE(Has(wheres, "alignment checksum"));
    EXPECT_TRUE(Has(wheres, "options checksum"));
    EXPECT_TRUE(Has(wheres, "channel checksum"));
    // Sealed sections keep the sum of the image, so the image checksum stays.
    EXPECT_FALSE(Has(wheres, "image checksum"));
    for (const auto& w : wheres) EXPECT_EQ(w.find("alignment byte"), std::string::npos) << w;

    const std::string text = ImageDiffText(diff, Language::English);
    EXPECT_NE(text.find("other bytes:\n"), std::string::npos);
    // The raw byte keeps its absolute address and its old and new values.
    EXPECT_NE(text.find("0x69D channel 2 byte 11: 01 -> 07\n"), std::string::npos) << text;
    // Field lines come before the "other bytes" block.
    EXPECT_LT(text.find("squelch"), text.find("other bytes"));
}

// Adding a fourth channel moves the signalling section. Signalling entries must be matched within
// their section, not by address, or every entry would show as changed.
TEST(ImageDiff, AChannelAddedDoesNotShiftTheSignallingEntries) {
    const std::string a = FixtureImage("three_channels.Pex");
    const auto d = DecodeText(a, Language::English);
    ChannelGrid g = d->grid;
    g[3] = {"146.52000", "146.52000", "None", "None", "High", "None", "None"};
    const std::string b = Encode(*d, g);
    const ImageDiff diff = Diffed(a, b, Language::English, "old.Pex", "new.Pex");
    EXPECT_TRUE(Has(diff.fields, "channel count 3 -> 4"));
    EXPECT_TRUE(Has(diff.fields, "channel 4 only in new.Pex: 146.52000 / 146.52000, None / None, High, None / None"));
    for (const auto& byte : diff.bytes) {
        EXPECT_EQ(byte.where.find("signalling entry"), std::string::npos) << byte.where;
        if (byte.where == "signalling checksum") ADD_FAILURE() << "the signalling section did not change";
    }
    // The signalling section sits 18 bytes further on.
    EXPECT_TRUE(Has(diff.fields, "signalling section address 0x6B6 -> 0x6C8")) << ImageDiffText(diff, Language::English);
}

// 0x90 and 0xA0 decode to the same oscillator value, so no field line is written. The change is
// reported only as a byte, at 0x639, which is 0x600 + 57.
TEST(ImageDiff, BitsThatReadTheSameAreListedAsBytes) {
    const std::string a = FixtureImage("default.Rox");
    std::string b = a;
    SetByte(b, 57, 0x90);  // oscillator: 0x90 and 0xA0 both read 0
    std::string c = b;
    SetByte(c, 57, 0xA0);
    const ImageDiff diff = Diffed(b, c, Language::English);
    EXPECT_TRUE(diff.fields.empty());
    ASSERT_EQ(diff.bytes.size(), 1u);
    EXPECT_EQ(diff.bytes[0].where, "alignment byte 57");
    EXPECT_EQ(diff.bytes[0].addressA, 0x639);
}

TEST(ImageDiff, InvalidImagesAreRefused) {
    const Result<ImageDiff> d = DiffImages(FixtureImage("default.Rox"), "0123", Language::English);
    // The default name "B" tells which side was refused.
    EXPECT_NE(d.error().find("B is not a valid memory image"), std::string::npos);
    EXPECT_FALSE(d.ok());
}

TEST(ImageDiff, ChineseNamesTheFieldsInChinese) {
    const std::string a = FixtureImage("three_channels.Pex");
    auto d = DecodeText(a, Language::Chinese);
    d->settings.lights = !d->settings.lights;
    const ImageDiff diff = Diffed(a, Encode(*d, d->grid), Language::Chinese);
    ASSERT_FALSE(diff.fields.empty());
    // rfind with position 0 tests for a prefix: the first field line starts with the Chinese
    // label.
    EXPECT_EQ(diff.fields[0].rfind("指示灯 ", 0), 0u) << diff.fields[0];
}

} // namespace
