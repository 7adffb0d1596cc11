// The terminal zrtool runs in, one file per platform: console_posix.cpp and console_win.cpp.
#pragma once

namespace zr {

// Once, before any output: zrtool writes its text as UTF-8 everywhere. A Windows console is switched to
// UTF-8 until the program ends (its own code page would show most names, Chinese ones among them, as ?).
void WriteTextAsUtf8();
// Whether stderr is a terminal (progress bars are drawn only there). On Windows the console is also
// set to take the escape sequences that redraw them.
bool StderrIsTerminal();
// The terminal's width in columns; 80 when not known.
int TerminalColumns();

} // namespace zr
