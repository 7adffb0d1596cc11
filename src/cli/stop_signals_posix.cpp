// The stop signals on POSIX: the handler only writes the signal's number into a socket pair; the event
// loop reads it and asks the transfers to stop.
#include "cli/stop_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "link/transfer_session.h"

namespace zr::cli {

namespace {
volatile sig_atomic_t gWriteFd = -1;

void OnStopSignal(int sig) {
    const unsigned char byte = static_cast<unsigned char>(sig);
    if (gWriteFd >= 0) {
        const ssize_t n = ::write(gWriteFd, &byte, 1);
        (void)n; // a full pipe already holds a stop
    }
}

QString SignalName(int sig) {
    return sig == SIGINT ? QStringLiteral("SIGINT") : sig == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGHUP");
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
} // namespace

void TurnBrokenOutputIntoWriteErrors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

struct StopSignals::Impl {
    int fds[2] = {-1, -1};
    SessionStop stop;
    QSocketNotifier* notifier = nullptr;
    int caught = 0;
};

StopSignals::StopSignals() : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, d.fds) != 0) return;
    gWriteFd = d.fds[0];
    d.notifier = new QSocketNotifier(d.fds[1], QSocketNotifier::Read, &d.stop);
    QObject::connect(d.notifier, &QSocketNotifier::activated, &d.stop, [&d] {
        unsigned char sig = 0;
        if (::read(d.fds[1], &sig, 1) != 1 || d.caught != 0) return;
        d.caught = sig;
        emit d.stop.requested(QStringLiteral("stopped by %1").arg(SignalName(sig)));
    });
    struct sigaction sa {};
    sa.sa_handler = &OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kStopSignals) ::sigaction(sig, &sa, nullptr);
}

StopSignals::~StopSignals() {
    for (int sig : kStopSignals) std::signal(sig, SIG_DFL);
    gWriteFd = -1;
    Impl& d = *impl_;
    delete d.notifier;
    if (d.fds[0] >= 0) ::close(d.fds[0]);
    if (d.fds[1] >= 0) ::close(d.fds[1]);
}

SessionStop* StopSignals::stop() { return &impl_->stop; }
bool StopSignals::stopped() const { return impl_->caught != 0; }
int StopSignals::exitStatus() const { return impl_->caught ? 128 + impl_->caught : 0; }

} // namespace zr::cli
