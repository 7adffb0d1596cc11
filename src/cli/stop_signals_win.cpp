// The stop signals on Windows: Ctrl+C, Ctrl+Break and closing the console window stop a transfer as
// SIGINT and SIGHUP do on Linux (exit 130 and 129). The handler runs on a thread the system makes; it
// hands the stop to the event loop, and for a closed console (the process ends when the handler returns)
// waits until the radio's state has been said.
#include "cli/stop_signals.h"

#include <QMetaObject>
#include <atomic>
#include <windows.h>

#include "link/transfer_session.h"

namespace zr::cli {

namespace {
struct ConsoleStop {
    SessionStop stop;
    int caught = 0;
    HANDLE finished = nullptr; // set when this stop's command is over
};

std::atomic<ConsoleStop*> gActive {nullptr};

constexpr int kInterrupt = 2, kHangUp = 1; // SIGINT and SIGHUP's numbers, for the same exit statuses

BOOL WINAPI OnConsoleEvent(DWORD event) {
    ConsoleStop* d = gActive.load();
    if (!d) return FALSE;
    const int sig = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? kInterrupt : kHangUp;
    QMetaObject::invokeMethod(&d->stop, [d, sig] {
        if (d->caught != 0) return;
        d->caught = sig;
        emit d->stop.requested(sig == kInterrupt ? QStringLiteral("stopped by Ctrl+C")
                                                 : QStringLiteral("stopped by closing the console"));
    }, Qt::QueuedConnection);
    if (sig == kHangUp) WaitForSingleObject(d->finished, 4500);
    return TRUE;
}
} // namespace

struct StopSignals::Impl : ConsoleStop {};

// Windows raises no signal for a closed pipe or a full disk: the write fails and the command sees it.
void TurnBrokenOutputIntoWriteErrors() {}

StopSignals::StopSignals() : impl_(std::make_unique<Impl>()) {
    impl_->finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gActive = impl_.get();
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
    gActive = nullptr;
    // A handler still waiting for a closed console lets the process end now; the handle goes with it.
    SetEvent(impl_->finished);
}

SessionStop* StopSignals::stop() { return &impl_->stop; }
bool StopSignals::stopped() const { return impl_->caught != 0; }
int StopSignals::exitStatus() const { return impl_->caught ? 128 + impl_->caught : 0; }

} // namespace zr::cli
