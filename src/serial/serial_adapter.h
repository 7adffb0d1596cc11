// The programming cable's serial port: line settings as the transfers state them ("1200,e,7,1"),
// byte-array output, and one received() per batch of arriving bytes.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <memory>

#include "serial/port_lock.h"
#include "serial/port_refusal.h"
#include "serial/serial_port.h"
#include "ui/result_text.h"

namespace zr {

// Every byte sent and received, with a time stamp and the line speed, one batch a line:
//   "   12.345 ms  1200  TX  04 30 30 32 ..."
class SerialTrace {
public:
    enum class Start { Afresh, Append };
    // Fails when the file cannot be opened for writing or is not a regular file. Append keeps what the
    // file holds and starts the new trace after a separator line.
    Result<void> open(const QString& path, Start start = Start::Afresh);
    void record(const char* direction, const QByteArray& bytes, int baud);
    void note(const QString& text);
    // False once a line could not be written whole (a full disk): the trace is then cut, error() says why.
    bool complete() const { return failure_.isEmpty(); }
    QString error() const { return failure_; }

private:
    void write(const QByteArray& line);

    QFile file_;
    QElapsedTimer clock_;
    QString failure_;
};

class SerialAdapter : public QObject {
    Q_OBJECT
public:
    explicit SerialAdapter(QObject* parent = nullptr);

    void setPortName(const QString& name); // closes an open port first
    QString portName() const { return port_.portName(); }
    bool isOpen() const { return port_.isOpen(); }
    // Fails when the port cannot be opened; refusal() then says why and what to do, openFailure() who
    // holds it. On Linux a stale lock file is cleared first and the open device is held with flock, so
    // another name for it is refused too; on Windows the open itself is exclusive. The driver is asked
    // for low latency (USB adapters otherwise hold received bytes back).
    Result<void> open();
    const PortRefusal& refusal() const { return refusal_; }
    const PortOpenError& openFailure() const { return openFailure_; }
    // Whether the last open got the driver's low-latency mode (false on a pseudo-terminal).
    bool lowLatency() const { return lowLatency_; }
    void close();
    // Applies a settings string. A pseudo-terminal cannot hold 7 data bits or parity; that refusal is
    // harmless there (a virtual radio does not care) and an error on a real port.
    Result<void> setLineSettings(const QString& settings);
    int baud() const { return baud_; }
    Result<void> write(const QByteArray& bytes);
    // Drops whatever has arrived and not been handed on yet (nothing when closed).
    void discardInput();
    bool isPseudoTerminal() const;
    void setTrace(SerialTrace* trace) { trace_ = trace; } // not owned; nullptr stops tracing

signals:
    void received(const QByteArray& bytes);
    // The device went away or failed while open; the port has been closed.
    void portLost(const QString& reason);

private:
    SystemSerialPort port_;
    PortOpenError openFailure_;
    SerialTrace* trace_ = nullptr;
    int baud_ = 1200;
    QString name_; // as given, for messages
    PortRefusal refusal_;
    bool lowLatency_ = false;
};

} // namespace zr
