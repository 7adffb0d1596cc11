// The two locks that guard a serial port on Linux (port_lock_posix.cpp): the lock file by the port's
// name and the flock on the open device. For the POSIX serial port and the tests.
#pragma once

#include <QString>
#include <QtGlobal>

#include "serial/port_lock.h"

namespace zr {

// The lock file Qt's serial port takes for that name: LCK..<name, '/' as '_'> in the first lock
// folder it can use.
QString PortLockFilePath(const QString& portName);

// Before an open: a lock file that is empty and held by nobody, or names a process that no longer
// runs, is removed. InUse when a live process holds it; StaleLock when a stale one cannot be removed.
PortOpenError ClearStaleLock(const QString& lockFile);

// The process holding a flock on the file with this device and inode, 0 when none is known.
qint64 FlockHolder(quint64 device, quint64 inode);

// Takes an exclusive flock on an open port's descriptor: InUse (with the holder) when another open
// of the same device holds it.
PortOpenError LockOpenPort(int fd);

// The other processes that have the device open ("process 4711 (cat)"), joined by ", "; empty when
// none can be seen (another user's processes are not visible to everyone).
QString OtherOpeners(const QString& portName);

// Why the lock file of the port cannot be written ("the lock file /var/lock/LCK..ttyUSB0 cannot be written:
// File too large"), empty when it can. Qt reports such a failure as the port being in use.
QString LockFileWriteProblem(const QString& portName);

// After a refused open: whether a holder can be named (flock on the device, a live lock file).
PortOpenError ExplainRefusedOpen(const QString& portName);

} // namespace zr
