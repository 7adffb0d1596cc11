// The serial number at the head of an identity block or image: the one place it is read from digits.
#pragma once

#include <string>
#include <string_view>

namespace zr {

// The serial number's 20 digits (bytes 0-9), upper case; shorter when the text is.
std::string SerialDigits(std::string_view imageOrIdentity);

// The serial number as text; a byte that is not printable ASCII shows as '?'. Empty when there are not
// 20 hexadecimal digits.
std::string SerialTextOf(std::string_view identityOrImage);

// The serial number bytes carry no radio's number: all 00, FF, spaces or "0" (or they are missing).
bool BlankSerial(std::string_view imageOrIdentity);

} // namespace zr
