// The rules of one command on many cables: port lists, file and trace names, the closing table, and
// the serial numbers of a batch of virtual radios.
#include <gtest/gtest.h>

#include "cli/many_ports.h"
#include "image/default_image.h"
#include "image/radio_model.h"
#include "image/sections.h"
#include "sim/virtual_radio.h"

using namespace zr;

// PortsFromText keeps one port per line: it drops lines starting with '#', blank lines, a trailing
// "\r" and the spaces around a name, and keeps a last line with no newline. FirstRepeated gives
// the first port named twice, or "" when every port is distinct.
TEST(ManyPorts, PortListFileAndRepeats) {
    EXPECT_EQ(PortsFromText("# hub A\n/dev/ttyUSB0\r\n\n   /dev/ttyUSB1  \n#/dev/ttyUSB2\n/dev/ttyUSB3"),
              (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB3"}));
    // A text of only blank and comment lines gives no ports at all.
    EXPECT_TRUE(PortsFromText("\n# nothing\n").empty());
    EXPECT_EQ(FirstRepeated({"/dev/a", "/dev/b", "/dev/a"}), "/dev/a");
    EXPECT_EQ(FirstRepeated({"/dev/a", "/dev/b"}), "");
}

// RadioFileName builds the serial plus ".Rox". When that name is taken, it adds "-" and the port's
// last path part. When that is taken too, it adds further ("-1" then "-2"). Characters that cannot
// stand in a name become '_' ("../../etc/" gives "______etc_"). A serial that is empty or all '?'
// falls back to "radio".
TEST(ManyPorts, FileNamesFromTheRadioAreSafeAndDistinct) {
    struct Case {
        const char* serial;
        const char* port;
        std::set<std::string> taken;
        const char* name;
    } cases[] = {
        {"ZR18000123", "/dev/ttyUSB0", {}, "ZR18000123.Rox"},
        {"ZR18000123", "/dev/ttyUSB1", {"ZR18000123.Rox"}, "ZR18000123-ttyUSB1.Rox"},
        {"ZR18000123", "/dev/pts/1", {"ZR18000123.Rox", "ZR18000123-1.Rox"}, "ZR18000123-1-2.Rox"},
        {"../../etc/", "/dev/ttyUSB0", {}, "______etc_.Rox"}, // a path in the serial stays a name
        {"?????", "/dev/ttyUSB0", {}, "radio.Rox"},
        {"", "/dev/ttyUSB0", {"radio.Rox"}, "radio-ttyUSB0.Rox"},
        {"AB CD", "/tmp/x y", {"AB_CD.Rox"}, "AB_CD-x_y.Rox"},
    };
    for (const auto& c : cases) EXPECT_EQ(RadioFileName(c.serial, c.port, c.taken), c.name) << c.serial;
    // SerialTextOf takes the image's bytes as hex text; a shorter text gives "".
    EXPECT_EQ(SerialTextOf(DefaultImage().bytes), "ZR18000001");
    EXPECT_EQ(SerialTextOf("5A520A00313233"), "");                    // too short
    EXPECT_EQ(SerialTextOf("5A520A00313233343536FFFF"), "ZR??123456"); // bytes that are not text
}

// With one port the trace path is kept as given. With several, "-" and the port's last path part
// go before the extension, or at the end when there is none. The last case, with its flag true,
// also puts "-2" ahead of the port part.
TEST(ManyPorts, OneTracePerPort) {
    EXPECT_EQ(TracePathForPort("cable.txt", "/dev/ttyUSB0", 0, 1, false), "cable.txt");
    EXPECT_EQ(TracePathForPort("logs/cable.txt", "/dev/ttyUSB0", 0, 2, false), "logs/cable-ttyUSB0.txt");
    EXPECT_EQ(TracePathForPort("logs.d/cable", "/dev/serial/by-id/usb-FTDI_A1", 1, 2, false), "logs.d/cable-usb-FTDI_A1");
    EXPECT_EQ(TracePathForPort("cable.txt", "/tmp/a/3", 1, 2, true), "cable-2-3.txt");
}

// Each column is as wide as its widest entry plus two spaces ("/dev/ttyUSB10" sets the port column
// to 15). Seconds are shown with one decimal, so 3.21 prints 3.2.
TEST(ManyPorts, TableAndRerunLine) {
    const std::string table = PortTable({{"/dev/ttyUSB0", "ZR18000001", "OK", 3.21},
                                         {"/dev/ttyUSB10", "-", "failed, radio unchanged: no answer", 1.5}});
    EXPECT_EQ(table, "port           serial      result                              seconds\n"
                     "/dev/ttyUSB0   ZR18000001  OK                                      3.2\n"
                     "/dev/ttyUSB10  -           failed, radio unchanged: no answer      1.5\n");
    EXPECT_EQ(RerunLine({}, 4), "");
    // The rerun line counts failures against all ports. It quotes a port holding a space or quote
    // for the shell, writing ' as '\''.
    EXPECT_EQ(RerunLine({"/dev/ttyUSB1", "/tmp/my radio", "/tmp/it's"}, 8),
              "3 of 8 ports failed; to run just those again: --port /dev/ttyUSB1 --port '/tmp/my radio' "
              "--port '/tmp/it'\\''s'");
}

// CountUpSerial adds to the serial's trailing digits with carry, wrapping within their places
// ("9999999999" plus 1 gives all zeros).
TEST(ManyPorts, ABatchOfVirtualRadiosCountsItsSerialsUp) {
    struct Case {
        const char* serial;
        int by;
        const char* after;
    } cases[] = {
        {"ZR18000001", 0, "ZR18000001"},
        {"ZR18000001", 3, "ZR18000004"},
        {"ZR18000099", 1, "ZR18000100"},
        {"9999999999", 1, "0000000000"}, // wraps within its places
        {"ABCDEFGHIJ", 5, "ABCDEFGH05"},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 512> m = FactoryMemory();
        std::copy(c.serial, c.serial + 10, m.begin());
        Image image{m};
        SealSection(image, 0, kIdentityBytes, kIdentityBytes - 1);
        SealSection(image, 0, kImageBytes, kImageChecksumByte);
        m = image.bytes;
        CountUpSerial(m, c.by);
        EXPECT_EQ(std::string(m.begin(), m.begin() + 10), c.after) << c.serial;
        EXPECT_TRUE(CheckImage(ImageFromMemory(m)).allHold()) << c.serial;
    }
    // A radio whose identity checksum was already wrong is not mended by it.
    std::array<uint8_t, 512> broken = FactoryMemory();
    // This spoils a byte the identity checksum covers. Counting up must leave that failure in
    // place rather than reseal over it.
    broken[17] += 5;
    CountUpSerial(broken, 1);
    EXPECT_FALSE(CheckImage(ImageFromMemory(broken)).identity);
}
