// The rules behind the main window's port choice: port numbers, the port input box, the port list.
#include <gtest/gtest.h>

#include "serial/port_choice.h"

namespace zr {
namespace {

// Off Windows, COMn names the n-th UART, which is /dev/ttyS(n−1).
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
    // Entries need the upper-case "COM" prefix and a number from 1 to 255. Zero, trailing text, a
    // lower-case prefix and overflow all give nullopt.
    for (const char* other : {"/dev/ttyUSB0", "COM", "COM0", "COM1x", "com3", "COM256", "COM99999999999"})
        EXPECT_EQ(ComEntryNumber(other), std::nullopt) << other;
    // COM entries go through ComDevice; any other name passes through unchanged.
    EXPECT_EQ(DeviceForEntry("COM12"), ComDevice(12));
    EXPECT_EQ(DeviceForEntry("/dev/pts/7"), "/dev/pts/7");
}

// ParsePortInput trims spaces and accepts a "COM" prefix in either case. It keeps leading zeros,
// so "007" is 7. Digits outside 1–255, even ones too long for an int, are Refused rather than
// NotDigits. A path is kept trimmed as a device.
TEST(PortChoice, PortInputTakesWholeNumbersTheControlAcceptsOrADevicePath) {
    using K = PortInput::Kind;
    const struct {
        const char* answer;
        K kind;
        int number;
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
    for (const auto& c : cases) {
        const PortInput in = ParsePortInput(c.answer);
        EXPECT_EQ(in.kind, c.kind) << '"' << c.answer << '"';
        EXPECT_EQ(in.number, c.number) << '"' << c.answer << '"';
        EXPECT_EQ(in.device, c.device) << '"' << c.answer << '"';
    }
}

// PortListEntries merges the held entries with the detected ones. USB names come first, then ACM,
// then the rest. Within a prefix the order is numeric: USB2 before USB10. Entries no longer
// detected stay, and duplicates and empty names are dropped.
TEST(PortChoice, TheListHoldsWhatExistsUsbFirstAndNeverDropsAnEntry) {
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        V held, detected, want;
    } cases[] = {
        {"nothing there", {}, {}, {}},
        {"USB, then ACM, then the rest; numbers in number order",
         {},
         {"/dev/ttyS0", "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyS1", "/dev/ttyUSB0"},
         {"/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS1"}},
        {"a cable plugged in later goes among the USB cables; a device gone stays",
         {"/dev/ttyUSB0", "/dev/pts/3", "/dev/ttyS0"},
         {"/dev/ttyUSB1", "/dev/ttyUSB0"},
         {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/pts/3", "/dev/ttyS0"}},
        {"once each, empty names left out", {"/dev/ttyS4", ""}, {"/dev/ttyS4", "/dev/ttyS4"}, {"/dev/ttyS4"}},
        {"COM ports in number order after the USB names, paths after them",
         {"COM1", "COM2", "COM20", "\\\\.\\COM40"},
         {"COM3", "COM21", "COM2"},
         {"COM1", "COM2", "COM3", "COM20", "COM21", "\\\\.\\COM40"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PortListEntries(c.held, c.detected), c.want) << c.name;
}

// The fixed list is COM1 to COM20 on Windows and empty elsewhere. Either way, a typed number still
// maps through ComDevice.
TEST(PortChoice, ComOneToTwentyAreListedOnlyOnWindows) {
#ifdef _WIN32
    const std::vector<std::string> fixed = FixedPortEntries();
    ASSERT_EQ(fixed.size(), 20u);
    EXPECT_EQ(fixed.front(), "COM1");
    EXPECT_EQ(fixed.back(), "COM20");
    EXPECT_EQ(ComDevice(7), "COM7");
#else
    EXPECT_TRUE(FixedPortEntries().empty()); // a number typed still means the n-th UART
    EXPECT_EQ(ComDevice(7), "/dev/ttyS6");
#endif
    EXPECT_EQ(DeviceForEntry("COM7"), ComDevice(7));
    EXPECT_EQ(DeviceForEntry("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

} // namespace
} // namespace zr
