// Windows raises none of the end signals for the window (zrtool has its console's control handler in
// cli/stop_signals_win.cpp): nothing is watched, and onSignal never runs.
#include "platform/end_signals.h"

namespace zr {

struct EndSignals::Impl {};

EndSignals::EndSignals(std::function<void(int signal, const QString& name)>) {}

EndSignals::~EndSignals() = default;

} // namespace zr
