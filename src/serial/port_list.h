// The serial ports this machine has, for the port list and for the message about a missing port. One
// file per platform: port_list_posix.cpp (the serial devices that exist, by path) and port_list_win.cpp
// (the COM ports Windows knows, by name).
#pragma once

#include <string>
#include <vector>

namespace zr {

// Linux: "/dev/ttyUSB0", "/dev/ttyS0", ...; Windows: "COM3", "COM12", ... (in number order).
std::vector<std::string> SerialPortsPresent();

} // namespace zr
