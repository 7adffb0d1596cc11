// zrtool's signals and broken outputs, in one place; one file per platform implements the stop signals
// (stop_signals_posix.cpp here, a console control handler on Windows).
//
// A transfer never dies of its own output: a reader that closed the pipe (SIGPIPE) or a file-size limit
// (SIGXFSZ) turns into a write error that the command sees, so every radio finishes or stops as it
// would have and the exit status says what happened. SIGINT, SIGTERM and SIGHUP stop a running
// transfer through the event loop: the port is closed, what the radio holds is said, and the command
// exits 128 + the signal.
#pragma once

#include <QString>
#include <memory>

namespace zr {
class SessionStop;
}

namespace zr::cli {

// Once, before any output: a closed pipe or a full file is a write error, never the end of zrtool.
void TurnBrokenOutputIntoWriteErrors();

// The exit status once a command has ended as it would have. When what it had to say could not all be
// written to stdout or stderr, `lost` (1; diff 2) takes the place of every status but a usage error and
// a signal's, which say more: a success, import-csv's 3 and diff's "different" would promise output that
// was lost. It is said on stderr when stderr still works, with the status the command ended with.
int ExitStatusAfterOutput(int code, int lost);

// While a read, write or restore runs: the stop signals ask stop() to stop every port.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    SessionStop* stop();
    bool stopped() const;
    // 128 + the signal once one came; 0 before.
    int exitStatus() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zr::cli
