// The look for serial devices on Linux, through sysfs (port_list_posix.cpp), open to its tests.
#pragma once

#include <string>
#include <vector>

namespace zr {

// The ttys under classTty (/sys/class/tty) that have a device driver and, where they say a UART type,
// a UART; as paths under devDir (/dev).
std::vector<std::string> SerialPortsInSysfs(const std::string& classTty, const std::string& devDir);

} // namespace zr
