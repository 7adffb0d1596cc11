/*
 * Tests the widget-free service logic: RunServiceCode and CheckDeveloperPassword take a
 * ServiceState, which holds the flags and one wrong-entry count, and return a ServiceAction
 * telling the caller what to show, save and apply. The cases trace how each code changes one flag
 * position, and how a third failure of either kind locks something and resets the count. They also
 * cover how the developer password is built from a PIN and a date text, which flag texts make
 * which controls visible, and how the counter file text round-trips.
 */
#include "service/service_codes.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// One row per flag-changing code: the flag text before and after, the exact message, and which
// show or hide requests the action must carry.
struct CodeCase {
    const char* code;
    const char* flagsBefore;
    const char* flagsAfter;
    const char* message;
    bool showRecovery, showSerialEdit, hideSerialEdit, showPasswordBox;
};

class ServiceCodeRows : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ServiceCodeRows, ChangesItsFlagSavesAndLeavesTheCountAlone) {
    const CodeCase& c = GetParam();
    // Starts at 2 wrong entries, so a code counted as wrong would be the third and lock; the count
    // staying at 2 proves a valid code neither adds to it nor resets it.
    ServiceState state{ServiceFlags::FromText(c.flagsBefore), 2};
    const ServiceAction act = RunServiceCode(state, c.code);
    EXPECT_EQ(state.flags.text(), c.flagsAfter);
    EXPECT_EQ(state.wrongEntryCount, 2);
    EXPECT_TRUE(act.saveFlags);
    // A flag code asks for the flags to be saved but not applied to the controls now.
    EXPECT_FALSE(act.applyFlags);
    EXPECT_FALSE(act.runOwnerNotice);
    EXPECT_EQ(act.message, c.message);
    EXPECT_EQ(act.icon, ServiceMessageIcon::Information);
    EXPECT_EQ(act.showRecovery, c.showRecovery);
    EXPECT_EQ(act.showSerialEdit, c.showSerialEdit);
    EXPECT_EQ(act.hideSerialEdit, c.hideSerialEdit);
    EXPECT_EQ(act.showPasswordBox, c.showPasswordBox);
}

// Positions 3, 4, 8-10 hold characters no code owns; they must ride along untouched.
INSTANTIATE_TEST_SUITE_P(
    Codes, ServiceCodeRows,
    ::testing::Values(
        CodeCase{"WLTZNOMUFAQ", "00xy000abc", "00xy100abc", "已经打开“恢复备份”的功能！", true, false, false, false},
        CodeCase{"KOBRAVENTIQS", "0000000000", "0000010000", "已经打开“系列号修改”的功能！", false, true, false,
                 false},
        CodeCase{"GANTRIXOLEM", "1100110000", "1100100000", "已经关闭“系列号修改”的功能！", false, false, true,
                 false},
        CodeCase{"VOSKILAN", "1101111111", "0000000000", "错误信息已清除，请重新打开软件！", false, false, false,
                 false},
        CodeCase{"QURTZ", "0100000000", "0100001000", "已经允许使用“高级功能”（开发密码框）”！", false, false,
                 false, true}));

// Unlike the five flag codes, FLIX touches no flag and no count, asks for no save and has no
// message of its own.
TEST(ServiceCodes, FlixRunsTheOwnerNoticeOnly) {
    ServiceState state{ServiceFlags::FromText("1000100000"), 1};
    const ServiceAction act = RunServiceCode(state, "FLIX");
    EXPECT_TRUE(act.runOwnerNotice);
    EXPECT_TRUE(act.message.empty());
    EXPECT_FALSE(act.saveFlags);
    EXPECT_EQ(state.flags.text(), "1000100000");
    EXPECT_EQ(state.wrongEntryCount, 1);
}

TEST(ServiceCodes, MatchIsExactAndCaseSensitive) {
    // Any difference in case, any surrounding whitespace, a trailing newline or the empty string
    // counts as one wrong entry with a warning.
    for (const char* wrong : {"flix", "Flix", " FLIX", "FLIX ", "FLIXX", "VOSKILAN\n", ""}) {
        ServiceState state;
        const ServiceAction act = RunServiceCode(state, wrong);
        EXPECT_EQ(state.wrongEntryCount, 1) << wrong;
        EXPECT_EQ(act.icon, ServiceMessageIcon::Warning) << wrong;
        EXPECT_FALSE(act.runOwnerNotice) << wrong;
    }
    // The five flag codes plus FLIX make up the six entries.
    EXPECT_EQ(ServiceCodeTable().size(), 6u);
}

TEST(ServiceCodes, ThirdWrongCodeLocksTheAdjustmentFrames) {
    // Position 7 starts set to show that the lock only sets position 1: 0000001000 becomes
    // 1000001000.
    ServiceState state{ServiceFlags::FromText("0000001000"), 0};
    ServiceAction act = RunServiceCode(state, "abc");
    EXPECT_EQ(act.message, "代码错误，请检查！");
    EXPECT_FALSE(act.saveFlags);
    // Second failure: a stronger warning, but the flags are still untouched and nothing is saved.
    act = RunServiceCode(state, "abc");
    EXPECT_EQ(act.message, "代码错误！\n请不要过多偿试，\n再次输入错误代码将会产生严重后果！");
    EXPECT_EQ(act.icon, ServiceMessageIcon::Warning);
    EXPECT_EQ(state.flags.text(), "0000001000");

    // Third failure: position 1 is set, the count goes back to 0, and the action asks to save and
    // apply at once, with no icon.
    act = RunServiceCode(state, "abc");
    EXPECT_EQ(state.flags.text(), "1000001000");
    EXPECT_EQ(state.wrongEntryCount, 0);
    EXPECT_TRUE(act.saveFlags);
    EXPECT_TRUE(act.applyFlags);
    EXPECT_EQ(act.icon, ServiceMessageIcon::None);
    EXPECT_EQ(act.message, "您已偿试次数超过错误，软件功率调整与静噪功能被锁定！");
}

TEST(ServiceCodes, AValidCodeBetweenWrongOnesDoesNotResetTheCount) {
    ServiceState state;
    RunServiceCode(state, "x");
    RunServiceCode(state, "y");
    // A valid code leaves the count at 2, so the next wrong code is the third.
    RunServiceCode(state, "QURTZ");
    EXPECT_EQ(state.wrongEntryCount, 2);
    EXPECT_TRUE(RunServiceCode(state, "z").applyFlags);
    EXPECT_TRUE(state.flags.isSet(ServiceFlag::AdjustmentLocked));
}

TEST(DeveloperPasswordCheck, WrongCodesAndPasswordsShareOneCount) {
    ServiceState state;
    RunServiceCode(state, "wrong");
    // One wrong code plus this wrong password make two failures, hence the warning text.
    ServiceAction act = CheckDeveloperPassword(state, "000000", "1818185");
    EXPECT_EQ(act.message, "密码错误！\n请不要过多偿试，错误次数过多会产生严重后果！");
    // Third failure, reached through a password: position 2 is set instead of position 1, and the
    // panel stays closed.
    act = CheckDeveloperPassword(state, "000000", "1818185");
    EXPECT_EQ(act.message, "密码错误！\n您已输入错误次数太多，不再提供高级功能入口！");
    EXPECT_EQ(act.icon, ServiceMessageIcon::Warning);
    EXPECT_TRUE(act.saveFlags);
    EXPECT_TRUE(act.applyFlags);
    EXPECT_FALSE(act.showPanel);
    // The password lock withdraws the box; the frames stay unlocked.
    EXPECT_EQ(state.flags.text(), "0100000000");
    EXPECT_EQ(state.wrongEntryCount, 0);

    // And the other way round: two wrong passwords, then a wrong code locks the frames.
    CheckDeveloperPassword(state, "", "1818185");
    CheckDeveloperPassword(state, "1", "1818185");
    RunServiceCode(state, "wrong");
    EXPECT_EQ(state.flags.text(), "1100000000");
}

TEST(DeveloperPasswordCheck, RightPasswordShowsThePanelAndKeepsTheCount) {
    ServiceState state;
    // A first wrong password gets the short message without the warning.
    EXPECT_EQ(CheckDeveloperPassword(state, "1", "1818185").message, "密码错误");
    const ServiceAction act = CheckDeveloperPassword(state, "1818185", "1818185");
    EXPECT_TRUE(act.showPanel);
    EXPECT_TRUE(act.message.empty());
    EXPECT_FALSE(act.saveFlags);
    // The right password does not clear earlier failures.
    EXPECT_EQ(state.wrongEntryCount, 1);
}

TEST(DeveloperPasswordCheck, EmptyExpectedPasswordNeverMatches) {
    ServiceState state;
    // Even an empty entry against an empty expected password counts as wrong.
    EXPECT_FALSE(CheckDeveloperPassword(state, "", "").showPanel);
    EXPECT_EQ(state.wrongEntryCount, 1);
}

TEST(DeveloperPassword, SixDigitsAndTheLastCharacterOfTheDate) {
    // The PIN plus the date text's last character: "12/4/26" ends in 6, giving 1818186.
    EXPECT_EQ(DeveloperPassword("181818", "12/4/26"), "1818186");
    EXPECT_EQ(DeveloperPassword("181818", "2026/12/04"), "1818184");
    EXPECT_EQ(DeveloperPassword("181818", "04.12.26."), "181818.");
    // A date text ending in a multi-byte character contributes that whole character.
    EXPECT_EQ(DeveloperPassword("181818", "2026年12月4日"), "181818日");
    // An empty date text adds nothing, leaving only the six digits.
    EXPECT_EQ(DeveloperPassword("181818", ""), "181818");
}

TEST(ServiceFlagEffects, PasswordBoxNeedsPosition7AndNotPosition2) {
    struct Case {
        const char* flags;
        bool hideFrames, recovery, serial, passwordBox;
    };
    // Only the character '1' turns a position on, so "2222222222" shows nothing; position 1 hides
    // both frames, 5 shows recovery, 6 the serial editor, and 7 the password box unless 2 is also
    // set.
    for (const Case& c : {Case{"0000000000", false, false, false, false},
                          Case{"1000000000", true, false, false, false},
                          Case{"0000100000", false, true, false, false},
                          Case{"0000010000", false, false, true, false},
                          Case{"0000001000", false, false, false, true},
                          Case{"0100001000", false, false, false, false},
                          Case{"1111111111", true, true, true, false},
                          Case{"2222222222", false, false, false, false}}) {
        const ServiceFlagEffects e = EffectsOf(ServiceFlags::FromText(c.flags));
        EXPECT_EQ(e.hideAdjustmentFrames, c.hideFrames) << c.flags;
        EXPECT_EQ(e.showRecovery, c.recovery) << c.flags;
        EXPECT_EQ(e.showSerialEdit, c.serial) << c.flags;
        EXPECT_EQ(e.passwordBoxVisible, c.passwordBox) << c.flags;
    }
}

TEST(CounterFileFormat, FlagsAndCrLfBothWays) {
    // Serialising writes the ten flag characters followed by CRLF.
    EXPECT_EQ(SerializeCounterFile(ServiceFlags::FromText("1000101000")), "1000101000\r\n");
    struct Case {
        std::string content, flags;
    };
    for (const Case& c : {Case{"", "0000000000"},
                          Case{"\r\n", "0000000000"},
                          Case{"1000101000\r\n", "1000101000"},
                          Case{"1000101000", "1000101000"},
                          Case{"10001\n01000\n", "1000101000"}, // lines are joined without separators
                          Case{"11", "1100000000"},             // short: the missing positions are off
                          Case{"000010000011111", "0000100000"}}) {
        // Parsing drops line breaks, pads a short text with '0' and keeps only the first ten
        // characters: "11" gives 1100000000.
        EXPECT_EQ(ParseCounterFile(c.content).text(), c.flags) << c.content;
    }
    const ServiceFlags odd = ServiceFlags::FromText("01ab1 0z11");
    // Characters other than 0 and 1, a space included, survive a save and reload unchanged.
    EXPECT_EQ(ParseCounterFile(SerializeCounterFile(odd)), odd);
}

} // namespace
} // namespace zr
