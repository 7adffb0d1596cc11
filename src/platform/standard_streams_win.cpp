// A program started without a console (or with a stream closed) has no standard handle there; the C
// library then leaves the descriptor free for the next file it opens. Asked through the system, not
// through _get_osfhandle, whose check of a free descriptor may end the program.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace zr {

void HoldStandardStreams() {
    const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd <= 2; ++fd) {
        const HANDLE h = ::GetStdHandle(kinds[fd]);
        if (h != nullptr && h != INVALID_HANDLE_VALUE) continue;
        const int held = ::_wopen(L"NUL", _O_RDONLY | _O_BINARY);
        if (held >= 0 && held != fd) {
            ::_dup2(held, fd);
            ::_close(held);
        }
    }
}

// Windows has no file-size limit signal.
void KeepFileSizeLimitFromEndingTheProgram() {}

} // namespace zr
