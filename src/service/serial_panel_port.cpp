/*
 * Adapts the serial adapter to the developer panel's port interface. Opening applies the slow line
 * settings, and both send methods turn hex text into bytes that go through one write helper. An
 * optional trace object is owned here while the adapter is given only a raw pointer to it, so the
 * adapter is detached from the trace before the trace is destroyed, both when switching off and in
 * the destructor.
 */
#include "service/serial_panel_port.h"

#include <vector>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "link/commands.h"
#include "link/frame.h"
#include "serial/port_refusal.h"
#include "serial/serial_adapter.h"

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

Result<void> SerialPanelPort::open() {
    // If the line settings cannot be applied, the port is closed again, so a failed open never
    // leaves it open at other settings.
    if (auto opened = adapter_.open(); !opened) return opened;
    if (auto set = adapter_.setLineSettings(QString::fromLatin1(kSlowLine)); !set) {
        adapter_.close();
        return set;
    }
    return Ok();
}

QString SerialPanelPort::refusalText(Language lang) const {
    // Empty while the adapter is open; otherwise the adapter's recorded refusal is worded in lang.
    return adapter_.isOpen() ? QString() : QString::fromStdString(PortRefusalText(adapter_.refusal(), lang));
}

void SerialPanelPort::close() { adapter_.close(); }

Result<void> SerialPanelPort::write(const std::vector<uint8_t>& bytes) {
    return adapter_.write(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

Result<void> SerialPanelPort::sendData(const QString& hex) { return write(FrameBytes(hex.toStdString())); }

Result<void> SerialPanelPort::sendHexData(const QString& hex) {
    const std::vector<uint8_t> bytes = HexDataBytes(hex.toStdString());
    // An empty result from non-empty text counts as malformed input; empty text writes an empty
    // array.
    if (bytes.empty() && !hex.isEmpty()) return Fail("not whole hexadecimal byte pairs");
    return write(bytes);
}

Result<void> SerialPanelPort::setTraceEnabled(bool on) {
    if (!on) {
        // The adapter lets go of the trace before the trace object is destroyed on the next line.
        adapter_.setTrace(nullptr);
        trace_.reset();
        return Ok();
    }
    // Switching on while already on keeps the open trace and does not open the file a second time.
    if (trace_) return Ok();
    // The folder of the trace file is created first, so that opening the file for appending can
    // succeed on a first run.
    QDir().mkpath(QFileInfo(tracePath_).absolutePath());
    auto trace = std::make_unique<SerialTrace>();
    // Switching off and on again must not lose what was captured: the new trace goes after it.
    if (auto opened = trace->open(tracePath_, SerialTrace::Start::Append); !opened) return opened;
    // The trace is kept and handed to the adapter only after it has opened; on failure the adapter
    // keeps whatever trace it had before.
    trace_ = std::move(trace);
    adapter_.setTrace(trace_.get());
    return Ok();
}

} // namespace zr
