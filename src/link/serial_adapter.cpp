#include "link/serial_adapter.h"

#include <QDateTime>

#include "files/regular_file.h"
#include "link/port_lock.h"

#include "link/line_settings.h"
#include "link/port_diagnosis.h"

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace zr {

Result<void> SerialTrace::open(const QString& path, Start start) {
    failure_.clear();
    // A FIFO would block the open, a device would be written to.
    if (auto target = CheckSaveTarget(path); !target) return target;
    file_.setFileName(path);
    clock_.start();
    // Unbuffered, so every short write is seen where it happens.
    const auto mode = start == Start::Append ? QIODevice::Append : QIODevice::Truncate;
    if (!file_.open(QIODevice::WriteOnly | mode | QIODevice::Text | QIODevice::Unbuffered)) return Fail(file_.errorString());
    if (start == Start::Append && file_.size() > 0)
        write("---- new trace " + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + " ----\n");
    if (!complete()) return Fail(failure_);
    return Ok();
}

void SerialTrace::write(const QByteArray& line) {
    if (!failure_.isEmpty()) return; // a cut trace stays cut; a later line would hide the gap
    if (file_.write(line) != line.size())
        failure_ = file_.error() == QFileDevice::NoError ? QStringLiteral("the trace could not be written whole")
                                                         : file_.errorString();
}

void SerialTrace::record(const char* direction, const QByteArray& bytes, int baud) {
    if (!file_.isOpen()) return;
    QByteArray line = QByteArray::number(clock_.nsecsElapsed() / 1e6, 'f', 3).rightJustified(10) + " ms  " +
                      QByteArray::number(baud).rightJustified(5) + "  " + direction + " ";
    line += bytes.toHex(' ').toUpper();
    line += '\n';
    write(line);
}

void SerialTrace::note(const QString& text) {
    if (!file_.isOpen()) return;
    write(QByteArray::number(clock_.nsecsElapsed() / 1e6, 'f', 3).rightJustified(10) + " ms  " + text.toUtf8() + '\n');
}

SerialAdapter::SerialAdapter(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialAdapter::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialAdapter::onError);
}

void SerialAdapter::setPortName(const QString& name) {
    close();
    name_ = name;
    port_.setPortName(name);
}

Result<void> SerialAdapter::open() {
    if (port_.isOpen()) return Ok();
    openFailure_ = {};
    // Every refusal goes through the diagnosis, so the message says why and what to do.
    auto refuse = [this](PortOpenError why) -> Result<void> {
        if (why.kind == PortLockKind::None) why = {PortLockKind::System, 0, {}, port_.errorString()};
        openFailure_ = why;
        PortOpenFailure failure;
        failure.device = name_.isEmpty() ? port_.portName() : name_;
        failure.systemReason = port_.errorString();
        failure.deniedBySystem = port_.error() == QSerialPort::PermissionError;
        failure.inUse = why.kind == PortLockKind::InUse;
        if (failure.inUse && why.holderPid > 0) failure.holderPid = why.holderPid;
        if (why.kind == PortLockKind::StaleLock) {
            // A lock file in the way: its own line names the file and what to do about it.
            refusal_ = {};
            refusal_.device = failure.device.toStdString();
            refusal_.systemReason = why.text.toStdString();
        } else {
            refusal_ = DiagnosePort(failure);
        }
        const std::string text = PortRefusalText(refusal_, Language::English);
        port_.clearError();
        if (trace_) trace_->note(QStringLiteral("open ") + failure.device + QStringLiteral(" refused: ") + QString::fromStdString(text));
        return Fail(text);
    };
#ifdef Q_OS_UNIX
    // A lock file left by a killed program would refuse every later open; a live holder is named.
    if (PortOpenError lock = ClearStaleLock(PortLockFilePath(port_.portName())); lock.kind != PortLockKind::None)
        return refuse(lock);
#endif
    if (!port_.open(QIODevice::ReadWrite)) {
#ifdef Q_OS_UNIX
        return refuse(ExplainRefusedOpen(port_.portName()));
#else
        return refuse({});
#endif
    }
#ifdef Q_OS_UNIX
    // The lock file goes by name; this goes by device, so a second name for the same device (a link)
    // cannot mix two transfers on one line.
    if (PortOpenError held = LockOpenPort(int(port_.handle())); held.kind != PortLockKind::None) {
        port_.close();
        return refuse(held);
    }
#endif
    refusal_ = {};
    if (trace_) trace_->note(QStringLiteral("open ") + port_.portName());
    askLowLatency();
    return Ok();
}

// A USB serial adapter holds received bytes until its latency timer runs out (16 ms on FTDI), which
// adds up over the 37 exchanges of a transfer. Devices without the setting (a pty) refuse; that is fine.
void SerialAdapter::askLowLatency() {
    lowLatency_ = false;
#ifdef Q_OS_LINUX
    const int fd = static_cast<int>(port_.handle());
    serial_struct serial {};
    QString outcome;
    if (ioctl(fd, TIOCGSERIAL, &serial) != 0) {
        outcome = QStringLiteral("not available: ") + QString::fromLocal8Bit(std::strerror(errno));
    } else if (serial.flags & ASYNC_LOW_LATENCY) {
        lowLatency_ = true;
        outcome = QStringLiteral("on (already)");
    } else {
        serial.flags |= ASYNC_LOW_LATENCY;
        if (ioctl(fd, TIOCSSERIAL, &serial) == 0) {
            lowLatency_ = true;
            outcome = QStringLiteral("on");
        } else {
            outcome = QStringLiteral("refused: ") + QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    if (trace_) trace_->note(QStringLiteral("low latency ") + outcome);
#endif
}

void SerialAdapter::close() {
    if (!port_.isOpen()) return;
    port_.close();
    if (trace_) trace_->note(QStringLiteral("close"));
}

bool SerialAdapter::isPseudoTerminal() const {
#ifdef Q_OS_LINUX
    if (port_.isOpen()) {
        struct stat st {};
        // Unix98 pty slaves have majors 136-143.
        if (fstat(static_cast<int>(port_.handle()), &st) == 0 && S_ISCHR(st.st_mode))
            return major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
    }
    return port_.portName().startsWith(QLatin1String("/dev/pts/"));
#else
    return false;
#endif
}

Result<void> SerialAdapter::setLineSettings(const QString& settings) {
    const auto s = ParseLineSettings(settings.toStdString());
    if (!s) return Fail(QStringLiteral("bad line settings \"%1\"").arg(settings));
    const auto parity = s->parity == 'e'   ? QSerialPort::EvenParity
                        : s->parity == 'o' ? QSerialPort::OddParity
                        : s->parity == 'm' ? QSerialPort::MarkParity
                        : s->parity == 's' ? QSerialPort::SpaceParity
                                           : QSerialPort::NoParity;
    bool ok = port_.setBaudRate(s->baud);
    if (ok) baud_ = s->baud;
    const bool pty = port_.isOpen() && isPseudoTerminal();
    // Linux keeps a pty at 8N1 and refuses the rest; the bytes still pass unchanged.
    auto frameSetting = [&](bool applied) {
        if (applied) return true;
        if (pty && port_.error() == QSerialPort::UnsupportedOperationError) {
            port_.clearError();
            return true;
        }
        return false;
    };
    ok = frameSetting(port_.setDataBits(static_cast<QSerialPort::DataBits>(s->dataBits))) && ok;
    ok = frameSetting(port_.setParity(parity)) && ok;
    ok = port_.setStopBits(s->stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    if (trace_) trace_->note(QStringLiteral("line ") + settings + (ok ? QString() : QStringLiteral(" (refused)")));
    if (ok) return Ok();
    const QString why = port_.errorString();
    port_.clearError();
    return Fail(why);
}

Result<void> SerialAdapter::write(const QByteArray& bytes) {
    if (trace_) trace_->record("TX", bytes, baud_);
    if (!port_.isOpen()) return Fail("the port is not open");
    if (port_.write(bytes) != bytes.size()) {
        const QString why = port_.errorString();
        port_.clearError();
        return Fail(why);
    }
    port_.flush(); // hand the bytes to the device now, not at the next turn of the event loop
    return Ok();
}

void SerialAdapter::discardInput() {
    if (!port_.isOpen()) return;
    // Qt's own buffer first, then what the system still holds for the device.
    const QByteArray dropped = port_.readAll();
    port_.clear(QSerialPort::Input);
    if (trace_ && !dropped.isEmpty()) trace_->note(QStringLiteral("discarded %1 bytes left from before").arg(dropped.size()));
}

void SerialAdapter::onReadyRead() {
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty()) return;
    if (trace_) trace_->record("RX", bytes, baud_);
    emit received(bytes);
}

void SerialAdapter::onError(QSerialPort::SerialPortError error) {
    if (error != QSerialPort::ResourceError || !port_.isOpen()) return;
    const QString reason = port_.errorString();
    port_.clearError();
    close();
    emit portLost(reason);
}

} // namespace zr
