#include "serial/port_lock_posix.h"

#include "platform/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zr {

namespace {

QString SystemError(int error) { return SystemErrorText(error); }

bool ProcessRuns(qint64 pid) {
    if (pid <= 0) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The first line of a lock file as a process number: Qt writes "pid\nname\nhost", uucp tools
// "      1234\n". 0 when it holds no number (empty included).
qint64 PidInLockFile(const QByteArray& content) {
    const QByteArray first = content.left(content.indexOf('\n')).trimmed();
    bool ok = false;
    const qint64 pid = first.toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

PortOpenError InUse(qint64 pid) { return {PortLockKind::InUse, pid, {}, PortInUseText(pid)}; }

} // namespace

QString PortInUseText(qint64 pid) {
    const QString text = QStringLiteral("the port is in use by another program");
    return pid > 0 ? text + QStringLiteral(" (process %1)").arg(pid) : text;
}

QString PortDevicePath(const QString& portName) {
    if (portName.startsWith(QLatin1Char('/')) || portName.startsWith(QLatin1String("./")) ||
        portName.startsWith(QLatin1String("../")))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

QString PortLockFilePath(const QString& portName) {
    // The folders and the rule Qt's serial port uses on Unix, in its order.
    static const QStringList folders{
        QStringLiteral("/var/lock"),       QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
        QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    QString name = PortDevicePath(portName);
    if (name.startsWith(QLatin1String("/dev/"))) name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.prepend(QLatin1String("/LCK.."));
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (info.isReadable() && (QFile::exists(folder + name) || info.isWritable())) return folder + name;
    }
    return {};
}

qint64 FlockHolder(quint64 device, quint64 inode) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return 0;
    // "1: FLOCK  ADVISORY  WRITE 4711 00:19:6 0 EOF"; a waiting request has "->" after the number.
    const QByteArray want = QByteArray::number(major(device), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(device), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(inode);
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f[1] == "->" || f[1] != "FLOCK") continue;
        if (f[5] == want) return f[4].toLongLong();
    }
    return 0;
}

PortOpenError ClearStaleLock(const QString& lockFile) {
    if (lockFile.isEmpty()) return {};
    const QByteArray name = QFile::encodeName(lockFile);
    int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Another user's lock file: read-only is enough to judge it (and to test its flock).
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {}; // no lock file (or not ours to judge): the open decides
    PortOpenError out;
    struct stat st {};
    char buffer[128] = {};
    ssize_t n = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    const qint64 pid = PidInLockFile(QByteArray(buffer, n > 0 ? int(n) : 0));
    // Qt's lock holds a flock on its file for as long as it is held, from before the number is written.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            const qint64 holder = FlockHolder(st.st_dev, st.st_ino);
            out = InUse(holder > 0 ? holder : pid);
        }
    } else if (pid > 0 && ProcessRuns(pid)) {
        out = InUse(pid); // a lock of a tool that does not flock
    } else if (pid > 0 || n == 0) {
        // Empty (its program was killed while taking it) or naming a process that has ended.
        if (::unlink(name.constData()) != 0) {
            const int why = errno;
            out.kind = PortLockKind::StaleLock;
            out.lockFile = lockFile;
            out.text = QStringLiteral("the lock file %1 was left by a program that no longer runs and cannot be "
                                      "removed (%2); remove it (sudo rm %1) and try again")
                           .arg(lockFile, SystemError(why));
        }
    }
    // Anything else in the file is not ours to judge; the open decides and says so.
    ::close(fd);
    return out;
}

PortOpenError LockOpenPort(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return {}; // no flock support: no lock
    struct stat st {};
    if (::fstat(fd, &st) != 0) return InUse(0);
    return InUse(FlockHolder(st.st_dev, st.st_ino));
}

QString LockFileWriteProblem(const QString& portName) {
    const QString lockFile = PortLockFilePath(portName);
    if (lockFile.isEmpty() || QFile::exists(lockFile)) return {};
    // A file of our own beside it, written as Qt writes the lock: the same folder, the same limits.
    const QByteArray probe = QFile::encodeName(lockFile + QStringLiteral(".probe-%1").arg(QCoreApplication::applicationPid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    int why = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const char line[] = "0000000000\n";
        if (::write(fd, line, sizeof line - 1) != ssize_t(sizeof line - 1)) why = errno ? errno : ENOSPC;
        ::close(fd);
        ::unlink(probe.constData());
    }
    if (why == 0) return {};
    return QStringLiteral("the lock file %1 cannot be written: %2").arg(lockFile, SystemError(why));
}

QString OtherOpeners(const QString& portName) {
    struct stat device {};
    if (::stat(QFile::encodeName(PortDevicePath(portName)).constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return {};
    const QString self = QString::number(QCoreApplication::applicationPid());
    QStringList found;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number || pid == self) continue;
        const QString fds = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat st {};
            if (::stat(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), &st) != 0) continue;
            if (!S_ISCHR(st.st_mode) || st.st_rdev != device.st_rdev) continue;
            QFile comm(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
            const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed()) : QString();
            found << (name.isEmpty() ? QStringLiteral("process %1").arg(pid) : QStringLiteral("process %1 (%2)").arg(pid, name));
            break;
        }
    }
    return found.join(QStringLiteral(", "));
}

PortOpenError ExplainRefusedOpen(const QString& portName) {
    struct stat st {};
    if (::stat(QFile::encodeName(PortDevicePath(portName)).constData(), &st) == 0)
        if (const qint64 holder = FlockHolder(st.st_dev, st.st_ino); holder > 0) return InUse(holder);
    const QString lockFile = PortLockFilePath(portName);
    QFile lock(lockFile);
    if (!lockFile.isEmpty() && lock.exists()) {
        PortOpenError again = ClearStaleLock(lockFile);
        if (again.kind != PortLockKind::None) return again;
        if (lock.open(QIODevice::ReadOnly)) {
            const qint64 pid = PidInLockFile(lock.read(128));
            if (ProcessRuns(pid)) return InUse(pid);
        }
        return {PortLockKind::StaleLock, 0, lockFile,
                QStringLiteral("the lock file %1 stops the port; if no program uses the port, remove it and try again")
                    .arg(lockFile)};
    }
    return {};
}

} // namespace zr
