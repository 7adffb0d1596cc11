// The virtual radio on a pseudo-terminal: the host opens the slave side like a serial port; the radio
// answers on the master side, paced at the line speed of the moment (10 bits a character).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "image/result.h"
#include "sim/virtual_radio.h"

namespace zr {

class PtyRadio {
public:
    PtyRadio(VirtualRadio& radio, bool pace = true);
    ~PtyRadio();
    PtyRadio(const PtyRadio&) = delete;
    PtyRadio& operator=(const PtyRadio&) = delete;

    // Creates the pseudo-terminal, or says which step of it failed and why.
    Result<void> open();
    const std::string& slavePath() const { return slavePath_; }

    // Serves the line until stop(). Runs on the caller's thread.
    void run();
    // Serves several lines from one thread until stop() of any of them: each line keeps its own pace.
    static void RunAll(const std::vector<PtyRadio*>& lines);
    // Safe from another thread and from a signal handler.
    void stop();

    // Called on the serving thread with each frame's text as the radio parsed it.
    std::function<void(const std::string&)> onCommand;

private:
    using Clock = std::chrono::steady_clock;
    void Take(const uint8_t* bytes, size_t n);
    void WriteDue();

    VirtualRadio& radio_;
    bool pace_;
    int master_ = -1;
    int slaveHold_ = -1; // our own open slave keeps the master from hanging up between host sessions
    int wake_[2] = {-1, -1};
    std::string slavePath_;
    std::deque<std::pair<Clock::time_point, uint8_t>> out_;
    Clock::time_point lineFree_{};
    size_t logged_ = 0;
};

} // namespace zr
