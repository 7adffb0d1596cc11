// Port numbers on Linux: COMn is the n-th UART, and the port list holds only devices that exist.
#include "serial/port_choice.h"

namespace zr {

std::string ComDevice(int number) {
    return "/dev/ttyS" + std::to_string(number - 1);
}

std::vector<std::string> FixedPortEntries() {
    std::vector<std::string> out;
    return out;
}

} // namespace zr
