// The stop signals on POSIX: the end signals' watch asks the transfers to stop.
#include "cli/stop_signals.h"

#include <csignal>

#include "link/transfer_session.h"
#include "platform/end_signals.h"

namespace zr::cli {

void TurnBrokenOutputIntoWriteErrors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

struct StopSignals::Impl {
    SessionStop stop;
    int caught = 0;
    std::unique_ptr<EndSignals> watch; // last: gone first, before the stop it reports to
};

StopSignals::StopSignals() : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.watch = std::make_unique<EndSignals>([&d](int sig, const QString& name) {
        d.caught = sig;
        emit d.stop.requested(QStringLiteral("stopped by %1").arg(name));
    });
}

StopSignals::~StopSignals() = default;

SessionStop* StopSignals::stop() { return &impl_->stop; }
bool StopSignals::stopped() const { return impl_->caught != 0; }
int StopSignals::exitStatus() const { return impl_->caught ? 128 + impl_->caught : 0; }

} // namespace zr::cli
