#include "link/port_list.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace zr {

// Qt's list holds the devices whose driver is there (a ttyS without a UART is left out).
std::vector<std::string> SerialPortsPresent() {
    std::vector<std::string> out;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) out.push_back(p.systemLocation().toStdString());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace zr
