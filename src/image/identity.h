// The serial number at the head of an identity block or image: the one place it is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zr {

// The serial number's 20 digits (bytes 0-9), upper case; shorter when there are fewer bytes.
std::string SerialDigits(std::span<const uint8_t> imageOrIdentity);

// The serial number as text; a byte that is not printable ASCII shows as '?'. Empty when there are not
// ten bytes.
std::string SerialTextOf(std::span<const uint8_t> identityOrImage);

// The serial number bytes carry no radio's number: all 00, FF, spaces or "0" (or they are missing).
bool BlankSerial(std::span<const uint8_t> imageOrIdentity);

// The same for an identity or image as the wire and the files give it: digits, line breaks ignored. A
// text whose first 20 digits are not all hexadecimal holds no serial number.
std::string SerialDigits(std::string_view imageOrIdentity);
std::string SerialTextOf(std::string_view identityOrImage);
bool BlankSerial(std::string_view imageOrIdentity);

} // namespace zr
