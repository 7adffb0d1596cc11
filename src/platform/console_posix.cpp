#include "platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace zr {

void WriteTextAsUtf8() {} // Linux terminals take UTF-8 as it is

bool StderrIsTerminal() { return isatty(STDERR_FILENO); }

int TerminalColumns() {
    winsize ws {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 20) return ws.ws_col;
    return 80;
}

} // namespace zr
