#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>

namespace zr {

void HoldStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) != -1 && ::_get_osfhandle(fd) != -2) continue;
        const int held = ::_wopen(L"NUL", _O_RDONLY | _O_BINARY);
        if (held >= 0 && held != fd) {
            ::_dup2(held, fd);
            ::_close(held);
        }
    }
}

} // namespace zr
