// On Windows a serial port opened without sharing is this program's alone: the system refuses a second
// open (ERROR_ACCESS_DENIED or ERROR_SHARING_VIOLATION), so there is no lock file to take or clear.
#include "serial/port_lock.h"

namespace zr {

QString PortInUseText(qint64 pid) {
    const QString text = QStringLiteral("the port is in use by another program");
    return pid > 0 ? text + QStringLiteral(" (process %1)").arg(pid) : text;
}

QString PortDevicePath(const QString& portName) {
    if (portName.startsWith(QLatin1String("\\\\.\\")) || portName.startsWith(QLatin1String("//./"))) return portName;
    return QStringLiteral("\\\\.\\") + portName;
}

} // namespace zr
