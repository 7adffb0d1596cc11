#include "cli/stop_signals.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"

namespace zr::cli {

int ExitStatusAfterOutput(int code) {
    errno = 0;
    const bool outFailed = std::fflush(stdout) != 0 || std::ferror(stdout);
    const int outErrno = errno;
    if (outFailed) std::fprintf(stderr, "zrtool: cannot write to stdout: %s\n", std::strerror(outErrno ? outErrno : EIO));
    const bool errFailed = std::fflush(stderr) != 0 || std::ferror(stderr);
    if ((outFailed || errFailed) && code == kOk) return kFailed;
    return code;
}

} // namespace zr::cli
