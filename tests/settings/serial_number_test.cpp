/*
 * Tests the serial-number helpers in the order the editor uses them. A per-keystroke filter
 * decides whether each typed character is inserted (raised to upper case), discarded, passed
 * through or refused as too long. On leaving the box, a normaliser drops anything that is not a
 * serial character, then cuts or pads the text to ten characters. An arming check sorts text into
 * empty, all-zero needing confirmation, or armed, and a hex writer turns each character into its
 * code. The deviation and gain lists from the settings lists are also checked.
 */
#include "settings/serial_number.h"
#include "settings/settings_lists.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// The arguments are the box's current length, the selected length and the typed character; a plain
// letter or digit at length 3 is inserted, and lower case comes back raised.
TEST(SerialKey, DigitsAndCapitalsPassLowerCaseIsRaised) {
    EXPECT_EQ(FilterSerialKey(0, 0, U'7').action, SerialKeyAction::Insert);
    const SerialKey a = FilterSerialKey(3, 0, U'a');
    EXPECT_EQ(a.action, SerialKeyAction::Insert);
    EXPECT_EQ(a.character, U'A');
    for (char32_t c : {U' ', U'-', U'.', U'无', char32_t(13)})
        EXPECT_EQ(FilterSerialKey(3, 0, c).action, SerialKeyAction::Discard);
}

TEST(SerialKey, AFullBoxRefusesNewCharactersButNotDeletion) {
    // The length check comes before the character check: at ten characters even '-', which is
    // otherwise discarded, reports TooLong.
    EXPECT_EQ(FilterSerialKey(10, 0, U'A').action, SerialKeyAction::TooLong);
    EXPECT_EQ(FilterSerialKey(10, 0, U'-').action, SerialKeyAction::TooLong);
    // Codes 8 and 127 are backspace and delete; they pass to the box at any length so a full box
    // can still be shortened.
    EXPECT_EQ(FilterSerialKey(10, 0, 8).action, SerialKeyAction::Pass);
    EXPECT_EQ(FilterSerialKey(10, 0, 127).action, SerialKeyAction::Pass);
    // Ten characters with two selected leave nine after the replacement, so the key is inserted.
    EXPECT_EQ(FilterSerialKey(10, 2, U'A').action, SerialKeyAction::Insert); // replaces the selection
}

TEST(NormaliseSerial, PadsCutsAndDropsWhatTheRadioCannotHold) {
    EXPECT_EQ(NormaliseSerial("AB12"), "AB12000000");
    // Spaces are dropped first, and the remaining twelve digits are then cut to the first ten.
    EXPECT_EQ(NormaliseSerial("12 34 56 78 90 12"), "1234567890");
    EXPECT_EQ(NormaliseSerial("12\n34\r\n5678901"), "1234567890");
    // Lower case is raised, while '-' and the three-byte UTF-8 character are dropped, leaving
    // "AB1" padded with '0'.
    EXPECT_EQ(NormaliseSerial("ab-1\xe6\x97\xa0"), "AB10000000");
    EXPECT_EQ(NormaliseSerial(""), "0000000000");
}

TEST(SerialArming, EmptyRefusedAllZerosConfirmedOthersArmed) {
    EXPECT_EQ(ArmingOf(""), SerialArming::Empty);
    // Emptiness is judged after filtering: a space, a newline and '-' leave nothing.
    EXPECT_EQ(ArmingOf(" \n-"), SerialArming::Empty);
    // A lone "0" pads to ten zeros, so it needs confirmation rather than being armed outright.
    EXPECT_EQ(ArmingOf("0"), SerialArming::Confirm);
    EXPECT_EQ(ArmingOf("00 000 00000"), SerialArming::Confirm);
    EXPECT_EQ(ArmingOf("0000000001"), SerialArming::Arm);
    EXPECT_EQ(ArmingOf("a"), SerialArming::Arm);
    EXPECT_NE(ConfirmSerialQuestion("0000000000", Language::English).find("serial number 0000000000 at the next write"),
              std::string::npos);
}

TEST(StrToHex, TwoDigitsPerSerialCharacter) {
    EXPECT_EQ(StrToHex("A1"), "4131");
    EXPECT_EQ(StrToHex(NormaliseSerial("1234567890")), "31323334353637383930");
    // Code 9 is written as the single digit "9", so values below 16 get no zero padding.
    EXPECT_EQ(StrToHex(std::string(1, '\t')), "9"); // no leading zero, as the radio's tools wrote it
}

TEST(SettingsLists, DeviationListsFollowTheSystemDeviation) {
    // The argument is the system deviation index; index 1 gives each entry at twice the value of
    // index 0.
    EXPECT_EQ(PlDevEntries(0), (std::vector<std::string>{"250", "375", "500"}));
    EXPECT_EQ(PlDevEntries(1), (std::vector<std::string>{"500", "750", "1000"}));
    EXPECT_EQ(SysDevEntries()[1], "  5KHz");
    EXPECT_EQ(MicGainEntries()[1], " 0db");
}

} // namespace
} // namespace zr
