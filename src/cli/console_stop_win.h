// Windows' twin of zrtool's signal stop: Ctrl+C, Ctrl+Break and closing the console window stop a
// transfer the way SIGINT and SIGHUP do on Linux, so the port is closed and zrtool says what the radio
// holds before it exits (130 for Ctrl+C and Ctrl+Break, 129 for a closed console).
#pragma once

#include <QString>

#include "link/transfer_session.h"

namespace zr::cli {

class SignalStop {
public:
    SignalStop();
    ~SignalStop();
    SessionStop* stop() { return &stop_; }
    // 2 after Ctrl+C or Ctrl+Break, 1 after the console was closed, 0 before either.
    int caught() const { return caught_; }
    static QString Name(int sig);
    // From the console handler, on the event loop.
    void requestFromConsole(int sig);

private:
    SessionStop stop_;
    int caught_ = 0;
};

} // namespace zr::cli
