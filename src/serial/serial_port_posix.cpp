// The serial device on Linux: Qt Serial Port, with the lock file by name and a flock by device.
#include "serial/serial_port.h"

#include <QSerialPort>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include "serial/port_lock_posix.h"

namespace zr {

struct SystemSerialPort::Private {
    QSerialPort port;
};

SystemSerialPort::SystemSerialPort(QObject* parent) : QObject(parent), d_(std::make_unique<Private>()) {
    connect(&d_->port, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = d_->port.readAll();
        if (!bytes.isEmpty()) emit received(bytes);
    });
    connect(&d_->port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::ResourceError || !d_->port.isOpen()) return;
        QString reason = d_->port.errorString();
        d_->port.clearError();
        d_->port.close();
        // A program that has the device open without a lock reads the radio's answers away: name it, as
        // a locked port's holder is named, rather than leave only the system's word for the empty read.
        if (const QString others = OtherOpeners(d_->port.portName()); !others.isEmpty())
            reason = QStringLiteral("another program has the port open (%1) and takes its data: %2").arg(others, reason);
        emit lost(reason);
    });
}

SystemSerialPort::~SystemSerialPort() = default;

void SystemSerialPort::setPortName(const QString& name) {
    close();
    d_->port.setPortName(name);
}

QString SystemSerialPort::portName() const { return d_->port.portName(); }

bool SystemSerialPort::isOpen() const { return d_->port.isOpen(); }

std::optional<SystemSerialPort::Refused> SystemSerialPort::open() {
    QSerialPort& port = d_->port;
    if (port.isOpen()) return std::nullopt;
    auto refuse = [&port](PortOpenError why) {
        Refused r;
        if (why.kind == PortLockKind::None) why = {PortLockKind::System, 0, {}, port.errorString()};
        r.lock = why;
        r.failure.systemReason = port.errorString();
        r.failure.deniedBySystem = port.error() == QSerialPort::PermissionError;
        r.failure.inUse = why.kind == PortLockKind::InUse;
        if (r.failure.inUse && why.holderPid > 0) r.failure.holderPid = why.holderPid;
        port.clearError();
        return r;
    };
    // A lock file left by a killed program would refuse every later open; a live holder is named.
    if (PortOpenError lock = ClearStaleLock(PortLockFilePath(port.portName())); lock.kind != PortLockKind::None)
        return refuse(lock);
    if (!port.open(QIODevice::ReadWrite)) {
        PortOpenError why = ExplainRefusedOpen(port.portName());
        // Qt says "in use" when it cannot write its lock file (a full disk, a file-size limit): say that.
        if (why.kind == PortLockKind::None && port.error() == QSerialPort::PermissionError)
            if (const QString problem = LockFileWriteProblem(port.portName()); !problem.isEmpty()) {
                Refused r = refuse({PortLockKind::System, 0, {}, problem});
                r.failure.systemReason = problem;
                r.failure.deniedBySystem = false;
                return r;
            }
        return refuse(why);
    }
    // The lock file goes by name; this goes by device, so a second name for the same device (a link)
    // cannot mix two transfers on one line.
    if (PortOpenError held = LockOpenPort(int(port.handle())); held.kind != PortLockKind::None) {
        port.close();
        return refuse(held);
    }
    return std::nullopt;
}

void SystemSerialPort::close() {
    if (d_->port.isOpen()) d_->port.close();
}

// A USB serial adapter holds received bytes until its latency timer runs out (16 ms on FTDI), which
// adds up over the 37 exchanges of a transfer. Devices without the setting (a pty) refuse; that is fine.
bool SystemSerialPort::askLowLatency(QString* outcome) {
#ifdef Q_OS_LINUX
    const int fd = static_cast<int>(d_->port.handle());
    serial_struct serial {};
    if (ioctl(fd, TIOCGSERIAL, &serial) != 0) {
        *outcome = QStringLiteral("not available: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (serial.flags & ASYNC_LOW_LATENCY) {
        *outcome = QStringLiteral("on (already)");
        return true;
    }
    serial.flags |= ASYNC_LOW_LATENCY;
    if (ioctl(fd, TIOCSSERIAL, &serial) == 0) {
        *outcome = QStringLiteral("on");
        return true;
    }
    *outcome = QStringLiteral("refused: ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
#else
    *outcome = QStringLiteral("not available");
    return false;
#endif
}

bool SystemSerialPort::isPseudoTerminal() const {
#ifdef Q_OS_LINUX
    if (d_->port.isOpen()) {
        struct stat st {};
        // Unix98 pty slaves have majors 136-143.
        if (fstat(static_cast<int>(d_->port.handle()), &st) == 0 && S_ISCHR(st.st_mode))
            return major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
    }
    return d_->port.portName().startsWith(QLatin1String("/dev/pts/"));
#else
    return false;
#endif
}

Result<void> SystemSerialPort::setLineSettings(const LineSettings& s, QString* note) {
    QSerialPort& port = d_->port;
    const auto parity = s.parity == 'e'   ? QSerialPort::EvenParity
                        : s.parity == 'o' ? QSerialPort::OddParity
                        : s.parity == 'm' ? QSerialPort::MarkParity
                        : s.parity == 's' ? QSerialPort::SpaceParity
                                          : QSerialPort::NoParity;
    bool ok = port.setBaudRate(s.baud);
    const bool pty = port.isOpen() && isPseudoTerminal();
    // Linux keeps a pty at 8N1 and refuses the rest; the bytes still pass unchanged.
    auto frameSetting = [&](bool applied) {
        if (applied) return true;
        if (pty && port.error() == QSerialPort::UnsupportedOperationError) {
            port.clearError();
            return true;
        }
        return false;
    };
    ok = frameSetting(port.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits))) && ok;
    ok = frameSetting(port.setParity(parity)) && ok;
    ok = port.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    note->clear();
    if (ok) return Ok();
    const QString why = port.errorString();
    port.clearError();
    return Fail(why);
}

Result<void> SystemSerialPort::write(const QByteArray& bytes) {
    QSerialPort& port = d_->port;
    if (!port.isOpen()) return Fail("the port is not open");
    if (port.write(bytes) != bytes.size()) {
        const QString why = port.errorString();
        port.clearError();
        return Fail(why);
    }
    port.flush(); // hand the bytes to the device now, not at the next turn of the event loop
    return Ok();
}

qint64 SystemSerialPort::discardInput() {
    if (!d_->port.isOpen()) return 0;
    // Qt's own buffer first, then what the system still holds for the device.
    const qint64 dropped = d_->port.readAll().size();
    d_->port.clear(QSerialPort::Input);
    return dropped;
}

} // namespace zr
