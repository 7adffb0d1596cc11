// The end signals on POSIX (SIGTERM and SIGHUP at a desktop logout or a closed terminal, SIGINT from
// Ctrl+C), for zrprog and zrtool alike: the handler only writes the signal's number into a socket pair;
// the event loop reads it and calls back once, and the caller stops a running transfer as a failure
// would and says what the radio holds. The handlers are the default again when this goes. On Windows
// (end_signals_win.cpp) there is nothing to watch.
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace zr {

class EndSignals {
public:
    // onSignal runs in the event loop, for the first signal only, with its number and name ("SIGTERM").
    explicit EndSignals(std::function<void(int signal, const QString& name)> onSignal);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zr
