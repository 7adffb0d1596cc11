// The serial port as the main window names it: an entry of the port list, a number typed into the port
// input box, or any device path. On Windows COMn is the device itself and the list starts with COM1 ...
// COM20; elsewhere COMn is the n-th UART, /dev/ttyS{n-1}, and the list holds only devices that exist.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

constexpr int kListedComPorts = 20;
// The largest port number the port control takes.
constexpr int kMaxComPort = 255;

std::string ComEntry(int number); // "COM12"
// The device behind port number n on this platform.
std::string ComDevice(int number);
// The number of a "COMn" entry (digits from the 4th character on), nullopt for other entries.
std::optional<int> ComEntryNumber(std::string_view entry);
// The device a port-list entry stands for: COMn as above, any other entry names the device itself.
std::string DeviceForEntry(std::string_view entry);

// An answer to the port input box: a port number n ("2", or "COM2") or a device path ("/dev/ttyUSB0",
// "\\.\COM12"). Whether the path is a serial port is said when a transfer opens it.
struct PortInput {
    enum class Kind {
        Empty,      // cancelled or nothing typed: nothing changes, nothing is shown
        NotDigits,  // neither a number nor a path: "您输入的不是纯数字！"
        Refused,    // a whole number the port control does not take (0, or above kMaxComPort)
        Number,
        Device,
    } kind = Kind::Empty;
    int number = 0;
    std::string device; // Device: the path as typed, without surrounding blanks
};
PortInput ParsePortInput(std::string_view answer);

// The entries the port list starts with: COM1 ... COM20 on Windows (the ports a dealer knows by number,
// there or not); none elsewhere, where a list of twenty UARTs that mostly do not exist only misleads.
std::vector<std::string> FixedPortEntries();
// The port list after a look for devices: what it held (a port in use must not vanish) and what was
// detected, once each, ordered: USB cables first (ttyUSB, then ttyACM), then COM ports by number, then
// the rest; names that end in a number in number order (ttyUSB2 before ttyUSB10).
std::vector<std::string> PortListEntries(const std::vector<std::string>& held, const std::vector<std::string>& detected);

} // namespace zr
