#include "platform/shown_name.h"

#include <algorithm>

#include "image/quoted_input.h"

namespace zr {

std::string ShownNameText(std::string_view bytes) {
    // Backslashes (Windows' separators) and quotes alone need no quoting; anything else escaped does.
    std::string plain(bytes);
    std::erase_if(plain, [](char c) { return c == '\\' || c == '"'; });
    if (QuotedInput(plain, std::string::npos) == '"' + plain + '"') return std::string(bytes);
    return QuotedInput(bytes, std::string::npos);
}

} // namespace zr
