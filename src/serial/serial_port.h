// The operating system's serial device under SerialAdapter, one file per platform:
// serial_port_posix.cpp (Qt Serial Port) and serial_port_win.cpp (the Win32 communications API, as
// Debian offers no Qt Serial Port for Windows). The adapter adds the trace and the words for the user.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "serial/line_settings.h"
#include "serial/port_diagnosis.h"
#include "serial/port_lock.h"
#include "ui/result_text.h"

namespace zr {

class SystemSerialPort : public QObject {
    Q_OBJECT
public:
    explicit SystemSerialPort(QObject* parent = nullptr);
    ~SystemSerialPort() override;

    void setPortName(const QString& name); // closes an open port first
    QString portName() const;
    bool isOpen() const;

    // Why an open was refused: the facts for the diagnosis, and who holds the port when known.
    struct Refused {
        PortOpenFailure failure;
        PortOpenError lock;
    };
    // Opens the device for this program alone (another program's open of it is refused) and drops what
    // was waiting on it. nullopt when open.
    std::optional<Refused> open();
    void close();
    // Applied now when open, else at the next open. note: a line for the trace when the device took less
    // than asked and that is harmless (a pseudo-terminal keeps 8 data bits and no parity).
    Result<void> setLineSettings(const LineSettings& settings, QString* note);
    // Hands the bytes to the device without waiting for them to go out.
    Result<void> write(const QByteArray& bytes);
    // Drops what has arrived and not been handed on yet; returns how many bytes that was.
    qint64 discardInput();
    bool isPseudoTerminal() const;
    // Asks the driver to hand on received bytes at once; outcome: a line for the trace.
    bool askLowLatency(QString* outcome);

signals:
    void received(const QByteArray& bytes);
    // The device went away or failed while open; the port has been closed.
    void lost(const QString& reason);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace zr
