// The virtual radio served on a real pseudo-terminal from a thread of the test process.
#pragma once

#include <QString>
#include <stdexcept>
#include <thread>

#include "sim/pattern_memory.h"
#include "sim/pty_radio.h"
#include "sim/virtual_radio.h"

class SimThread {
public:
    explicit SimThread(const std::array<uint8_t, 512>& memory, zr::RadioFaults faults = {}, bool pace = true)
        : radio_(memory, faults), line_(radio_, pace) {
        if (auto opened = line_.open(); !opened) throw std::runtime_error("pty: " + opened.error());
        thread_ = std::thread([this] { line_.run(); });
    }
    ~SimThread() { Stop(); }

    QString path() const { return QString::fromStdString(line_.slavePath()); }
    // Stops serving; the radio may be looked at afterwards.
    const zr::VirtualRadio& Stop() {
        if (thread_.joinable()) {
            line_.stop();
            thread_.join();
        }
        return radio_;
    }

private:
    zr::VirtualRadio radio_;
    zr::PtyRadio line_;
    std::thread thread_;
};
