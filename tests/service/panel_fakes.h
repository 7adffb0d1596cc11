// A main window and a serial port as the developer panel sees them, in memory.
#pragma once

#include <QString>
#include <QStringList>

#include "service/developer_panel.h"

namespace zr::test {

class FakePanelHost : public DeveloperPanelHost {
public:
    QString memory;
    bool shown = false;
    int channels = 0;
    QString flags = QStringLiteral("0000000000");
    QStringList calls; // decode, encode, write, recovery

    QString memoryText() const override { return memory; }
    void setMemoryText(const QString& text) override { memory = text; }
    bool memoryShown() const override { return shown; }
    void setMemoryShown(bool s) override { shown = s; }
    int channelCount() const override { return channels; }
    QString serviceFlagsText() const override { return flags; }
    void decodeMemory() override { calls << "decode"; }
    void encodeMemory() override { calls << "encode"; }
    void writeMemoryToRadio() override { calls << "write"; }
    void openRecovery() override { calls << "recovery"; }
};

class FakePanelPort : public PanelPort {
public:
    bool opened = false;
    bool openFails = false;
    bool trace = false;
    QStringList sent; // "data:<hex>" or "raw:<hex>", with the port state at the time
    int opens = 0, closes = 0;

    bool isOpen() const override { return opened; }
    bool open() override {
        ++opens;
        if (openFails) return false;
        opened = true;
        return true;
    }
    void close() override {
        ++closes;
        opened = false;
    }
    void sendData(const QString& hex) override { sent << (opened ? "data:" : "closed-data:") + hex; }
    void sendHexData(const QString& hex) override { sent << (opened ? "raw:" : "closed-raw:") + hex; }
    bool traceEnabled() const override { return trace; }
    void setTraceEnabled(bool on) override { trace = on; }
    QString traceFilePath() const override { return trace ? QStringLiteral("/tmp/zr-trace.log") : QString(); }
};

} // namespace zr::test
