#include "cli/console_stop_win.h"

#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <windows.h>

namespace zr::cli {

namespace {

std::atomic<SignalStop*> active {nullptr};
HANDLE finished = nullptr; // set when the stopped transfer has been reported

// Runs on a thread of its own, made by the system; the stop itself happens on the event loop.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    SignalStop* stopper = active.load();
    if (!stopper) return FALSE;
    const int sig = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 2 : 1;
    QMetaObject::invokeMethod(stopper->stop(), [stopper, sig] { stopper->requestFromConsole(sig); }, Qt::QueuedConnection);
    // A closed console ends the process as soon as this returns: wait until the radio's state is said.
    if (sig == 1 && finished) WaitForSingleObject(finished, 4500);
    return TRUE;
}

} // namespace

SignalStop::SignalStop() {
    finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    active = this;
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

SignalStop::~SignalStop() {
    SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
    active = nullptr;
    if (finished) {
        SetEvent(finished);
        // The handler's thread may still wait on it; the process is about to end in that case.
        finished = nullptr;
    }
}

void SignalStop::requestFromConsole(int sig) {
    if (caught_ != 0) return;
    caught_ = sig;
    emit stop_.requested(QStringLiteral("stopped by %1").arg(Name(sig)));
}

QString SignalStop::Name(int sig) {
    return sig == 2 ? QStringLiteral("Ctrl+C") : QStringLiteral("closing the console");
}

} // namespace zr::cli
