/*
 * Turns the end signals into one callback in the Qt event loop. The handler only writes the
 * signal's number as one byte into one end of a socket pair, and a QSocketNotifier on the other
 * end reads it inside the loop. gWakeFd is shared with the handler: set in the constructor, and
 * reset to -1 in the destructor so a later signal writes nowhere. Only the first byte read reaches
 * onSignal.
 */
#include "platform/end_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zr {

namespace {
// volatile sig_atomic_t because the handler reads it asynchronously; -1 means no socket pair, and
// the handler then writes nothing.
volatile sig_atomic_t gWakeFd = -1;
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnEndSignal(int sig) {
    const unsigned char byte = static_cast<unsigned char>(sig);
    if (gWakeFd >= 0) {
        const ssize_t n = ::write(gWakeFd, &byte, 1);
        (void)n; // a full pipe already holds an end
    }
}

QString Name(int sig) {
    return sig == SIGTERM ? QStringLiteral("SIGTERM") : sig == SIGHUP ? QStringLiteral("SIGHUP") : QStringLiteral("SIGINT");
}
} // namespace

struct EndSignals::Impl {
    int fds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
    bool handled = false;
};

EndSignals::EndSignals(std::function<void(int, const QString&)> onSignal) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, d.fds) != 0) return;
    gWakeFd = d.fds[0];
    d.notifier = new QSocketNotifier(d.fds[1], QSocketNotifier::Read);
    // The lambda holds d by reference; the notifier is deleted in the destructor while Impl still
    // exists.
    QObject::connect(d.notifier, &QSocketNotifier::activated, d.notifier, [&d, onSignal = std::move(onSignal)] {
        unsigned char sig = 0;
        if (::read(d.fds[1], &sig, 1) != 1 || d.handled) return;
        d.handled = true;
        onSignal(sig, Name(sig));
    });
    struct sigaction sa {};
    sa.sa_handler = &OnEndSignal;
    sigemptyset(&sa.sa_mask);
    // System calls interrupted by the signal resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : kEndSignals) ::sigaction(sig, &sa, nullptr);
}

EndSignals::~EndSignals() {
    for (int sig : kEndSignals) std::signal(sig, SIG_DFL);
    gWakeFd = -1;
    delete impl_->notifier;
    for (int fd : impl_->fds)
        if (fd >= 0) ::close(fd);
}

} // namespace zr
