// Port numbers on Windows: COMn is the device itself, and the port list starts with COM1 ... COM20.
#include "serial/port_choice.h"

namespace zr {

std::string ComDevice(int number) {
    return ComEntry(number);
}

std::vector<std::string> FixedPortEntries() {
    std::vector<std::string> out;
    for (int n = 1; n <= kListedComPorts; ++n) out.push_back(ComEntry(n));
    return out;
}

} // namespace zr
