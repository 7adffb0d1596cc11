// The serial port of the main window as the developer panel uses it.
#pragma once

#include <QString>

namespace zr {

class PanelPort {
public:
    virtual ~PanelPort() = default;
    virtual bool isOpen() const = 0;
    virtual bool open() = 0; // false when the port cannot be opened
    virtual void close() = 0;
    // As a command frame (0x04, one byte per digit, checksum digits); false when it did not go out.
    virtual bool sendData(const QString& hex) = 0;
    // Raw bytes, two digits each, no framing.
    virtual bool sendHexData(const QString& hex) = 0;
    virtual QString errorString() const = 0; // why the last open or send failed

    // A record of every byte sent and received, in a file.
    virtual bool traceEnabled() const = 0;
    virtual bool setTraceEnabled(bool on) = 0; // false when the trace file cannot be written
    virtual QString traceFilePath() const = 0;
};

} // namespace zr
