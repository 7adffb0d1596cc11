// zrprog's end signals (SIGTERM and SIGHUP at a desktop logout, SIGINT from a terminal): the handler
// only wakes the event loop, which stops a running transfer as a failure would and says on stderr what
// the radio holds. One file per platform (logout_signals_posix.cpp).
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace zr {

class LogoutSignals {
public:
    // onSignal runs in the event loop with the signal's number and name ("SIGTERM").
    explicit LogoutSignals(std::function<void(int signal, const QString& name)> onSignal);
    ~LogoutSignals();
    LogoutSignals(const LogoutSignals&) = delete;
    LogoutSignals& operator=(const LogoutSignals&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zr
