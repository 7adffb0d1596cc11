// The developer panel's port on the real serial adapter, with the switchable trace file.
#pragma once

#include <memory>
#include <QString>

#include "service/panel_port.h"

namespace zr {

class SerialAdapter;
class SerialTrace;

// Per user, so that no other account can plant a file there: <app data>/serial-trace.txt.
QString DefaultSerialTracePath();

class SerialPanelPort : public PanelPort {
public:
    explicit SerialPanelPort(SerialAdapter& adapter, QString tracePath = DefaultSerialTracePath());
    ~SerialPanelPort() override;

    bool isOpen() const override;
    // Opens at the radio's resting line, "1200,e,7,1".
    Result<void> open() override;
    QString refusalText(Language lang) const override;
    void close() override;
    Result<void> sendData(const QString& hex) override;
    Result<void> sendHexData(const QString& hex) override;

    bool traceEnabled() const override { return trace_ != nullptr; }
    // On: the trace goes on at the end of the file, after a separator line; off: the adapter stops
    // writing to it.
    Result<void> setTraceEnabled(bool on) override;
    QString traceFilePath() const override { return tracePath_; }

private:
    Result<void> write(const std::vector<uint8_t>& bytes);

    SerialAdapter& adapter_;
    QString tracePath_;
    std::unique_ptr<SerialTrace> trace_;
};

} // namespace zr
