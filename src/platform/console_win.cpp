#include "platform/console.h"

#include <cstdlib>
#include <windows.h>

namespace zr {

namespace {
UINT gConsoleCodePage = 0;
void GiveBackCodePage() { ::SetConsoleOutputCP(gConsoleCodePage); }
} // namespace

void WriteTextAsUtf8() {
    gConsoleCodePage = ::GetConsoleOutputCP();
    // The console is the user's: its code page is given back when the program ends.
    if (gConsoleCodePage != 0 && gConsoleCodePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) std::atexit(&GiveBackCodePage);
}

bool StderrIsTerminal() {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (err == INVALID_HANDLE_VALUE || !GetConsoleMode(err, &mode)) return false;
    // The bars move the cursor with escape sequences; consoles before Windows 10 show them as text, so
    // they get no bars.
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
           SetConsoleMode(err, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

int TerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info {};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 20) return columns;
    }
    return 80;
}

} // namespace zr
