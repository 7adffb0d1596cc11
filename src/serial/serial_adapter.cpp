/*
 * Wraps the platform serial port for the programming cable and can record its traffic in a trace
 * file. SerialAdapter passes received bytes and port loss on from SystemSerialPort, noting each in
 * the SerialTrace set by setTrace when there is one. A refused open becomes a PortRefusal, through
 * DiagnosePort or a stale-lock line, and then English text for the failed Result. SerialTrace
 * stamps each line with the time since it was opened. Once a write is short, it refuses all later
 * lines, so a cut trace never seems whole.
 */
#include "serial/serial_adapter.h"

#include <QDateTime>
#include <cerrno>
#include <cstring>

#include "platform/file_calls.h"
#include "platform/regular_file.h"
#include "serial/line_settings.h"
#include "serial/port_diagnosis.h"

namespace zr {

// Clearing failure_ first lets a trace that was cut before be opened again and start uncut.
Result<void> SerialTrace::open(const QString& path, Start start) {
    failure_.clear();
    // A FIFO would block the open, a device would be written to.
    if (auto target = CheckSaveTarget(path); !target) return target;
    // Times in every line count from this point.
    clock_.start();
    // Opened by the system call with the name as given (a name that is not UTF-8 stays itself), then
    // written through QFile, unbuffered, so every short write is seen where it happens.
    const bool append = start == Start::Append;
    const int fd = file_calls::OpenForWriting(path, append);
    if (fd < 0) return Fail(QString::fromLocal8Bit(std::strerror(errno)));
    const auto mode = append ? QIODevice::Append : QIODevice::Truncate;
    // If this fails, QFile has not taken the descriptor, so it is closed here.
    if (!file_.open(fd, QIODevice::WriteOnly | mode | QIODevice::Text | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        file_calls::CloseFile(fd);
        return Fail(file_.errorString());
    }
    // The separator is written only when appending to a file that already holds something; a fresh
    // or empty file starts with its first record.
    if (start == Start::Append && file_.size() > 0)
        write("---- new trace " + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + " ----\n");
    // The separator's write may already have cut the trace, and that counts as a failed open.
    if (!complete()) return Fail(failure_);
    return Ok();
}

void SerialTrace::write(const QByteArray& line) {
    if (!failure_.isEmpty()) return; // a cut trace stays cut; a later line would hide the gap
    // A short write with no QFile error still cuts the trace, with text of its own.
    if (file_.write(line) != line.size())
        failure_ = file_.error() == QFileDevice::NoError ? QStringLiteral("the trace could not be written whole")
                                                         : file_.errorString();
}

void SerialTrace::record(const char* direction, const QByteArray& bytes, int baud) {
    if (!file_.isOpen()) return;
    // For example, 12.3456 ms at 1200 baud sending 04 30 gives "    12.346 ms   1200  TX 04 30".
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
    // The trace records RX before the bytes are passed on, so it shows them before whatever the
    // receiver does with them.
    connect(&port_, &SystemSerialPort::received, this, [this](const QByteArray& bytes) {
        if (trace_) trace_->record("RX", bytes, baud_);
        emit received(bytes);
    });
    connect(&port_, &SystemSerialPort::lost, this, [this](const QString& reason) {
        if (trace_) trace_->note(QStringLiteral("close"));
        emit portLost(reason);
    });
}

// Closing first means a port open under the old name is closed, and traced as closed, before the
// name changes.
void SerialAdapter::setPortName(const QString& name) {
    close();
    name_ = name;
    port_.setPortName(name);
}

// An open port returns Ok at once, keeping the earlier refusal state.
Result<void> SerialAdapter::open() {
    if (port_.isOpen()) return Ok();
    openFailure_ = {};
    // Every refusal goes through the diagnosis, so the message says why and what to do.
    if (std::optional<SystemSerialPort::Refused> refused = port_.open()) {
        openFailure_ = refused->lock;
        PortOpenFailure failure = refused->failure;
        // Messages name the port as the caller gave it, falling back to the port's own name.
        failure.device = name_.isEmpty() ? port_.portName() : name_;
        // refusal_ is reset, so its kind stays Other and the text becomes "device: lock text",
        // naming the stale file.
        if (refused->lock.kind == PortLockKind::StaleLock) {
            // A lock file in the way: its own line names the file and what to do about it.
            refusal_ = {};
            refusal_.device = failure.device.toStdString();
            refusal_.systemReason = refused->lock.text.toStdString();
        } else {
            refusal_ = DiagnosePort(failure);
        }
        // The Result always carries English; refusal_ keeps the facts for callers that need
        // another language.
        const std::string text = PortRefusalText(refusal_, Language::English);
        if (trace_) trace_->note(QStringLiteral("open ") + failure.device + QStringLiteral(" refused: ") + QString::fromStdString(text));
        return Fail(text);
    }
    refusal_ = {};
    if (trace_) trace_->note(QStringLiteral("open ") + port_.portName());
    QString outcome;
    lowLatency_ = port_.askLowLatency(&outcome);
    if (trace_) trace_->note(QStringLiteral("low latency ") + outcome);
    return Ok();
}

void SerialAdapter::close() {
    if (!port_.isOpen()) return;
    port_.close();
    if (trace_) trace_->note(QStringLiteral("close"));
}

bool SerialAdapter::isPseudoTerminal() const { return port_.isPseudoTerminal(); }

// baud_ changes only when the port accepts the settings, so later trace lines keep the speed that
// still holds.
Result<void> SerialAdapter::setLineSettings(const QString& settings) {
    const auto s = ParseLineSettings(settings.toStdString());
    if (!s) return Fail(QStringLiteral("bad line settings \"%1\"").arg(settings));
    QString note;
    Result<void> applied = port_.setLineSettings(*s, &note);
    if (applied) baud_ = s->baud;
    if (trace_) {
        trace_->note(QStringLiteral("line ") + settings + (applied ? QString() : QStringLiteral(" (refused)")));
        if (!note.isEmpty()) trace_->note(note);
    }
    return applied;
}

Result<void> SerialAdapter::write(const QByteArray& bytes) {
    // Recorded before the port takes the bytes, so it appears in the trace even when the write
    // fails.
    if (trace_) trace_->record("TX", bytes, baud_);
    return port_.write(bytes);
}

void SerialAdapter::discardInput() {
    const qint64 dropped = port_.discardInput();
    // Only a drop of at least one byte is noted.
    if (trace_ && dropped > 0) trace_->note(QStringLiteral("discarded %1 bytes left from before").arg(dropped));
}

} // namespace zr
