// The serial port of the main window as the developer panel uses it.
#pragma once

#include <QString>

#include "image/tones.h"
#include "ui/result_text.h"

namespace zr {

class PanelPort {
public:
    virtual ~PanelPort() = default;
    virtual bool isOpen() const = 0;
    virtual Result<void> open() = 0;
    // After a failed open: why, and what to do, in lang (empty: the failure's own text says it).
    virtual QString refusalText(Language) const { return {}; }
    virtual void close() = 0;
    // As a command frame (0x04, one byte per digit, checksum digits); fails when it did not go out.
    virtual Result<void> sendData(const QString& hex) = 0;
    // Raw bytes, two digits each, no framing.
    virtual Result<void> sendHexData(const QString& hex) = 0;

    // A record of every byte sent and received, in a file.
    virtual bool traceEnabled() const = 0;
    virtual Result<void> setTraceEnabled(bool on) = 0; // fails when the trace file cannot be written
    virtual QString traceFilePath() const = 0;
};

} // namespace zr
