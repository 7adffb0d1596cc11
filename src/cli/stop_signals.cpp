/*
 * Decides the final exit status once a command has ended. It flushes stdout and stderr, reports a
 * stdout failure on stderr, and replaces the status with the lost-output one unless the status is
 * a usage error or a signal's.
 */
#include "cli/stop_signals.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"

namespace zr::cli {

int ExitStatusAfterOutput(int code, int lost) {
    // errno is cleared so the message names the flush's own error; EIO stands in when the failure
    // left errno at zero.
    errno = 0;
    const bool outFailed = std::fflush(stdout) != 0 || std::ferror(stdout);
    const int outErrno = errno;
    // For example, status 0 with a failed flush returns lost (1), while 130 after SIGINT and
    // kUsage stay as they are.
    const bool keep = code == kUsage || code >= 128;
    if (outFailed)
        std::fprintf(stderr,
                     "zrtool: cannot write to stdout: %s; only its lines are lost: the command itself ended with "
                     "status %d\n",
                     std::strerror(outErrno ? outErrno : EIO), code);
    // stderr is flushed after the stdout message, so a failure while writing that message also
    // counts.
    const bool errFailed = std::fflush(stderr) != 0 || std::ferror(stderr);
    return (outFailed || errFailed) && !keep ? lost : code;
}

} // namespace zr::cli
