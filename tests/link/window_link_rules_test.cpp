// The rules behind the main window's port choice and link messages.
#include <gtest/gtest.h>

#include "link/link_messages.h"
#include "link/port_choice.h"

namespace zr {
namespace {

// ComEntry always spells the list name "COM<n>", while ComDevice gives the device behind it: on
// Windows the same name, elsewhere /dev/ttyS(n-1), so COM1 is /dev/ttyS0 and COM12 is /dev/ttyS11.
// ComEntryNumber reads back only uppercase "COM" followed by digits, so lowercase, a bare prefix,
// trailing letters, 0, 256 and an overflowing number give nullopt. DeviceForEntry passes any other
// entry through as a path.
TEST(PortChoice, ComEntriesNameTheUartsOfThisPlatform) {
    EXPECT_EQ(ComEntry(12), "COM12");
#ifdef _WIN32
    EXPECT_EQ(ComDevice(12), "COM12");
#else
    EXPECT_EQ(ComDevice(1), "/dev/ttyS0");
    EXPECT_EQ(ComDevice(12), "/dev/ttyS11");
#endif
    EXPECT_EQ(ComEntryNumber("COM12"), 12);
    EXPECT_EQ(ComEntryNumber("COM20"), 20);
    for (const char* other : {"/dev/ttyUSB0", "COM", "COM0", "COM1x", "com3", "COM256", "COM99999999999"})
        EXPECT_EQ(ComEntryNumber(other), std::nullopt) << other;
    EXPECT_EQ(DeviceForEntry("COM12"), ComDevice(12));
    EXPECT_EQ(DeviceForEntry("/dev/pts/7"), "/dev/pts/7");
}

// Unlike ComEntryNumber, typed answers are trimmed and take a "COM" prefix in any case, and
// leading zeros are read ("007" is 7). Zero, 256 and numbers too long to hold are Refused rather
// than NotDigits. An answer starting with "/" or a backslash is a Device, kept without its
// surrounding blanks.
TEST(PortChoice, PortInputTakesWholeNumbersTheControlAcceptsOrADevicePath) {
    using K = PortInput::Kind;
    const struct {
        const char* answer;
        K kind;
        int number;
        // Defaults to empty, so only the Device cases need to give it.
        const char* device = "";
    } cases[] = {
        {"", K::Empty, 0},          {"   ", K::Empty, 0},      {"2", K::Number, 2},
        {" 12 ", K::Number, 12},    {"255", K::Number, 255},   {"007", K::Number, 7},
        {"abc", K::NotDigits, 0},   {"2.5", K::NotDigits, 0},  {"-3", K::NotDigits, 0},
        {"COM2", K::Number, 2},     {"com12", K::Number, 12},  {"COM", K::NotDigits, 0},
        {"COM2x", K::NotDigits, 0}, {"1 2", K::NotDigits, 0},  {"0", K::Refused, 0},
        {"COM0", K::Refused, 0},    {"256", K::Refused, 0},    {"99999999999999999999", K::Refused, 0},
        {" /dev/ttyUSB0 ", K::Device, 0, "/dev/ttyUSB0"},       {"/dev/pts/7", K::Device, 0, "/dev/pts/7"},
        {"\\\\.\\COM12", K::Device, 0, "\\\\.\\COM12"},
    };
    // Each answer is printed in quotes on failure so that the blank and empty cases can be told
    // apart.
    for (const auto& c : cases) {
        const PortInput in = ParsePortInput(c.answer);
        EXPECT_EQ(in.kind, c.kind) << '"' << c.answer << '"';
        EXPECT_EQ(in.number, c.number) << '"' << c.answer << '"';
        EXPECT_EQ(in.device, c.device) << '"' << c.answer << '"';
    }
}

// ExtraPortEntries drops devices that COM1 to COM20 already stand for, keeps the rest in the order
// found and keeps the repeated /dev/ttyUSB0 only once. COM21's device lies past the twenty
// entries, so it is listed.
TEST(PortChoice, DetectedDevicesFollowTheTwentyComEntriesOnce) {
    const std::vector<std::string> detected{ComDevice(1), "/dev/ttyUSB0", ComDevice(20), "/dev/ttyACM0",
                                            "/dev/ttyUSB0", ComDevice(21)};
    EXPECT_EQ(ExtraPortEntries(detected), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyACM0", ComDevice(21)}));
    EXPECT_TRUE(ExtraPortEntries({}).empty());
}

// Within the twenty entries EntryForDevice undoes DeviceForEntry; any other device is its own
// entry.
TEST(PortChoice, ADeviceIsShownAsItsComEntryWhenItHasOne) {
    EXPECT_EQ(EntryForDevice(ComDevice(3)), "COM3");
    EXPECT_EQ(EntryForDevice(ComDevice(20)), "COM20");
    EXPECT_EQ(EntryForDevice(ComDevice(21)), ComDevice(21)); // past the list: named by itself
    EXPECT_EQ(EntryForDevice("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

// Codes 0 and 1 are whole sentences. Codes 2 to 7 end in a colon, full-width in Chinese, instead
// of an exclamation mark.
TEST(LinkMessages, NumberedErrorsAndSuccessInBothLanguages) {
    EXPECT_EQ(LinkErrorText(0, Language::Chinese), "打开端口失败，请检查端口！#000");
    EXPECT_EQ(LinkErrorText(0, Language::English), "Open the port failed, please check the port! #000");
    EXPECT_EQ(LinkErrorText(1, Language::Chinese), "编程指令出错#001！");
    EXPECT_EQ(LinkErrorText(1, Language::English), "Programming instruction error #001!");
    // The "#00" prefix makes "#002" to "#007", which only holds for single-digit codes.
    for (int code = 2; code <= 7; ++code) {
        const std::string n = "#00" + std::to_string(code);
        EXPECT_EQ(LinkErrorText(code, Language::Chinese), "编程指令出错" + n + "：");
        EXPECT_EQ(LinkErrorText(code, Language::English), "Programming instruction error " + n + ":");
    }
    EXPECT_EQ(ReadOkText(Language::Chinese), "读频成功！");
    EXPECT_EQ(ReadOkText(Language::English), "Read OK!");
    EXPECT_EQ(WriteOkText(Language::Chinese), "写频成功！");
    EXPECT_EQ(WriteOkText(Language::English), "Write OK!");
}

} // namespace
} // namespace zr
