// The settings table against the radio's bytes: every field reads back what it writes and touches no
// bit it does not own.
#include "image/default_image.h"
#include "image/hex.h"
#include "image/radio_model.h"
#include "image/settings_table.h"

#include <gtest/gtest.h>

using namespace zr;

namespace {

// Choice fields take indexes into their code list, so their top value is the last index. Other
// fields run up to maximum.
int Highest(const SettingField& f) { return f.coding == SettingCoding::Choice ? int(f.codes.size()) - 1 : f.maximum; }

} // namespace

TEST(SettingsTable, EveryValueReadsBackAndForeignBitsSurvive) {
    for (const SettingField& f : SettingFields()) {
        // Every bit a field may change: its own mask plus the bits it always clears.
        const uint8_t owned = f.at.mask | f.alsoClears;
        // The four starting bytes are all zeros, all ones and two alternating patterns, so each
        // foreign bit is seen both set and clear.
        for (int start : {0x00, 0xFF, 0xA5, 0x5A}) {
            for (int v = 0; v <= Highest(f); ++v) {
                const uint8_t byte = EncodeSettingByte(f, uint8_t(start), v);
                EXPECT_EQ(byte & ~owned, start & ~owned) << f.jsonKey << " value " << v;
                EXPECT_EQ(byte & f.alsoClears, 0) << f.jsonKey;
                EXPECT_EQ(DecodeSettingByte(f, byte), v) << f.jsonKey << " start " << start;
            }
        }
    }
}

TEST(SettingsTable, ReadsTheRadiosSpecialValues) {
    const auto& pl = SettingFieldOf(Setting::PlDev);
    EXPECT_EQ(DecodeSettingByte(pl, 0x9F), std::nullopt); // bits 00: the list keeps its entry
    EXPECT_EQ(EncodeSettingByte(pl, 0xC3, 7), 0xC3);       // an entry outside the list leaves the bits
    const auto& lights = SettingFieldOf(Setting::Lights);
    EXPECT_EQ(DecodeSettingByte(lights, 0xFE), 1);         // only FF is on
    EXPECT_EQ(DecodeSettingByte(SettingFieldOf(Setting::LowBattery), 0x2F), 1); // high nibble 2: off
    EXPECT_EQ(DecodeSettingByte(SettingFieldOf(Setting::Oscillator), 0x90), 0);  // above 127 counts as 127
    EXPECT_EQ(DecodeSettingByte(SettingFieldOf(Setting::Oscillator), 0x27), 88);
    EXPECT_EQ(DecodeSettingByte(SettingFieldOf(Setting::DevAdj), 0xBA), 31);
    EXPECT_EQ(DecodeSettingByte(SettingFieldOf(Setting::MaxVolume), 0xFF), 245);
    EXPECT_EQ(EncodeSettingByte(SettingFieldOf(Setting::LowPower), 0xFF, 5), 0x50); // bit 7 written 0
    EXPECT_EQ(EncodeSettingByte(SettingFieldOf(Setting::HighPower), 0x00, 100), 0x13);
    // System deviation 0 sets bit 4, turning 0xEF into 0xFF. Any other entry clears it, as the
    // next line shows.
    EXPECT_EQ(EncodeSettingByte(SettingFieldOf(Setting::SysDev), 0xEF, 0), 0xFF);
    EXPECT_EQ(EncodeSettingByte(SettingFieldOf(Setting::SysDev), 0xFF, -1), 0xEF); // not entry 0: 5 kHz
}

TEST(SettingsTable, ImageFieldsSitInTheirSectionsWithoutOverlap) {
    // One mask per image byte collects the bits claimed so far. A field whose mask meets claimed
    // bits overlaps another field.
    uint8_t owned[kImageBytes] = {};
    for (const SettingField& f : SettingFields()) {
        // Channel-record fields are offsets inside one record, so they are checked only against
        // the record's size.
        if (f.inRecord) {
            EXPECT_LT(f.at.byte, kChannelRecordBytes);
            continue;
        }
        EXPECT_GE(f.at.byte, kIdentityBytes) << f.jsonKey;
        EXPECT_LT(f.at.byte, kIdentityBytes + kAlignmentBytes + kOptionsBytes - 1) << f.jsonKey; // not the checksum
        EXPECT_EQ(owned[f.at.byte] & f.at.mask, 0) << f.jsonKey << " overlaps";
        owned[f.at.byte] |= f.at.mask;
    }
}

// An image whose every unnamed bit is set keeps them through decode and encode.
TEST(SettingsTable, EncodingTheDecodedSettingsChangesNoByte) {
    Image img = DefaultImage();
    // Every byte of alignment and options set to FF makes any bit the settings code clears or
    // rewrites show up as a change.
    for (int k = kIdentityBytes; k < kIdentityBytes + kAlignmentBytes + kOptionsBytes; ++k) img[k] = 0xFF;
    // Named fields hold values the controls can show (bit 7 of a power trim is always written 0).
    for (auto [k, v] : {std::pair{42, 0x7F}, {43, 0x7F}, {44, 0x7F}, {53, 0x1F}, {57, 0x7F}, {75, 0x1F}, {81, 0xF0}})
        img[k] = uint8_t(v);
    const auto d = DecodeImage(img, Language::English);
    Sections s = d.sections;
    // Encoding the settings just decoded must leave both sections byte for byte as they were.
    EncodeSettings(d.settings, s.alignment, s.options);
    EXPECT_EQ(s.alignment, d.sections.alignment);
    EXPECT_EQ(s.options, d.sections.options);
    // Changed values change their bits only.
    RadioSettings v = d.settings;
    v.squelch = 3;
    v.sysDev = 1;
    v.micGain = 0;
    v.lowBattery = false;
    EncodeSettings(v, s.alignment, s.options);
    const Image after = AssembleImage(s);
    // Starting from FF, squelch 3 in the low nibble and bit 4 cleared for system deviation 1 give
    // 0xE3.
    EXPECT_EQ(after[58], 0xE3);
    // Mic gain 0 clears only the two low bits of byte 67.
    EXPECT_EQ(after[67], 0xFC);
    // Low battery off clears bit 4 alone, taking 0x1F to 0x0F.
    EXPECT_EQ(after[75], 0x0F);
    // The oscillator is not among the changed values, so its byte keeps 0x7F.
    EXPECT_EQ(after[57], 0x7F);
}

TEST(SettingsTable, ReadingsForPeople) {
    RadioSettings s;
    s.sysDev = 0;
    s.plDev = 2;
    s.micGain = 2;
    s.tot = 60;
    s.powerSave = 2;
    s.vox = 1;
    s.lights = false;
    // The last argument tells whether PL deviation is known. With false, PL deviation reads "not
    // set", as checked below.
    const auto text = [&](Setting id, Language lang = Language::English) { return SettingText(SettingFieldOf(id), s, lang, true); };
    EXPECT_EQ(text(Setting::SysDev), "2.5 kHz");
    EXPECT_EQ(text(Setting::PlDev), "500 Hz");
    EXPECT_EQ(SettingText(SettingFieldOf(Setting::PlDev), s, Language::English, false), "not set");
    EXPECT_EQ(text(Setting::MicGain), "+3 dB");
    EXPECT_EQ(text(Setting::Tot, Language::Chinese), "60 秒");
    EXPECT_EQ(text(Setting::PowerSave), "level 2");
    EXPECT_EQ(text(Setting::Vox), "on");
    EXPECT_EQ(text(Setting::Lights, Language::Chinese), "关闭");
    // SettingJson gives numbers in the unit shown, such as 2.5 for 2.5 kHz, and marks on/off
    // settings as flags.
    EXPECT_EQ(SettingJson(SettingFieldOf(Setting::SysDev), s, true).number, 2.5);
    EXPECT_TRUE(SettingJson(SettingFieldOf(Setting::Vox), s, true).isFlag);
    EXPECT_TRUE(SettingJson(SettingFieldOf(Setting::Vox), s, true).flag);
    EXPECT_FALSE(SettingJson(SettingFieldOf(Setting::Lights), s, true).flag);
    // Mic gain entry 2 reads +3 dB, so its JSON number is 3.
    EXPECT_EQ(SettingJson(SettingFieldOf(Setting::MicGain), s, true).number, 3);
}
