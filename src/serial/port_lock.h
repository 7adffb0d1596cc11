// Who holds a serial port. On Linux (port_lock_posix.cpp) two locks guard it: the lock file Qt's serial
// port takes by the port's name (LCK..ttyUSB0 in the lock folder), and a flock on the open device itself,
// which follows the device whatever name it was opened by. On Windows (port_lock_win.cpp) the open is
// exclusive by itself: a second open is refused by the system.
#pragma once

#include <QString>
#include <QtGlobal>

namespace zr {

// Why a port could not be opened, for the user and for a diagnosis that names the fix.
enum class PortLockKind {
    None,
    InUse,     // another program holds the port; holderPid when known
    StaleLock, // a lock file left by a program that no longer runs, and it cannot be removed
    System,    // anything else the system refused (text says what)
};

struct PortOpenError {
    PortLockKind kind = PortLockKind::None;
    qint64 holderPid = 0; // InUse: the process holding the port, 0 when not known
    QString lockFile;     // StaleLock: the file in the way
    QString text;         // one line for the user
};

// "the port is in use by another program (process N)", without the parentheses when pid is 0.
QString PortInUseText(qint64 pid);

// The device a port name stands for ("ttyUSB0" is /dev/ttyUSB0, a path is itself; on Windows "COM5"
// is \\.\COM5, which also reaches ports above COM9).
QString PortDevicePath(const QString& portName);

} // namespace zr
