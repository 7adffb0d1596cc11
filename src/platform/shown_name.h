// The one way a file or device name is shown in a message (plain C++, for the core's messages too; the
// Qt side is ShownName in native_names.h, which calls this).
#pragma once

#include <string>
#include <string_view>

namespace zr {

// The name's bytes as they are when they are plain text (backslashes and quotes included); otherwise in
// quotes with every line break, escape sequence, control or direction character and byte that is not
// UTF-8 written as an escape (QuotedInput's rules), so a name can never forge a line or act on a terminal.
std::string ShownNameText(std::string_view bytes);

} // namespace zr
