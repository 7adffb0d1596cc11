#include "service/serial_panel_port.h"

#include <vector>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "link/commands.h"
#include "link/frame.h"
#include "link/serial_adapter.h"

namespace zr {

QString DefaultSerialTracePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("serial-trace.txt"));
}

SerialPanelPort::SerialPanelPort(SerialAdapter& adapter, QString tracePath)
    : adapter_(adapter), tracePath_(std::move(tracePath)) {}

SerialPanelPort::~SerialPanelPort() {
    if (trace_) adapter_.setTrace(nullptr);
}

bool SerialPanelPort::isOpen() const { return adapter_.isOpen(); }

bool SerialPanelPort::open() {
    if (!adapter_.open() || !adapter_.setLineSettings(QString::fromLatin1(kSlowLine))) {
        error_ = adapter_.errorString();
        adapter_.close();
        return false;
    }
    error_.clear();
    return true;
}

void SerialPanelPort::close() { adapter_.close(); }

bool SerialPanelPort::write(const std::vector<uint8_t>& bytes) {
    if (!adapter_.write(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())))) {
        error_ = adapter_.errorString();
        return false;
    }
    return true;
}

bool SerialPanelPort::sendData(const QString& hex) { return write(FrameBytes(hex.toStdString())); }

bool SerialPanelPort::sendHexData(const QString& hex) {
    const std::vector<uint8_t> bytes = HexDataBytes(hex.toStdString());
    if (bytes.empty() && !hex.isEmpty()) {
        error_ = QStringLiteral("not whole hexadecimal byte pairs");
        return false;
    }
    return write(bytes);
}

bool SerialPanelPort::setTraceEnabled(bool on) {
    if (!on) {
        adapter_.setTrace(nullptr);
        trace_.reset();
        return true;
    }
    if (trace_) return true;
    QDir().mkpath(QFileInfo(tracePath_).absolutePath());
    auto trace = std::make_unique<SerialTrace>();
    // Switching off and on again must not lose what was captured: the new trace goes after it.
    if (!trace->open(tracePath_, SerialTrace::Start::Append)) {
        error_ = trace->error();
        return false;
    }
    trace_ = std::move(trace);
    adapter_.setTrace(trace_.get());
    return true;
}

} // namespace zr
