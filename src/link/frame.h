// Frames on the programming line. Every hexadecimal digit of a command travels as one byte 0x30 + digit,
// after a leading 0x04 and followed by the two checksum digits; the cable echoes every byte the host
// sends, so a receive buffer holds the host's own frame followed by the radio's reply.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

constexpr uint8_t kFrameStart = 0x04;
constexpr uint8_t kDigitByteBase = 0x30;

// True for 0x30-0x3F, the bytes that carry one hexadecimal digit each.
constexpr bool IsDigitByte(uint8_t b) { return (b & 0xF0) == kDigitByteBase; }

// What SendData puts on the wire for a command text (hex digits, no checksum): 0x04, then one byte per
// digit of the text and of its RepairCount. "0021000000" gives 04 30 30 32 31 30 30 30 30 30 30 3D 3F.
std::vector<uint8_t> FrameBytes(std::string_view txData);

// SendHexData of the developer panel: digit pairs as raw bytes, no framing. Empty when the text has an
// odd length or a character that is not a hexadecimal digit.
std::vector<uint8_t> HexDataBytes(std::string_view txData);

// BinToHex: appends each byte as two upper-case digits (0x05 -> "05").
void AppendRxHex(std::string& rxHex, std::span<const uint8_t> bytes);

// ReMergeHex: the characters at 1-based positions 4, 6, ... up to length - 4, i.e. the digit carried by
// every received byte but the first and the last two. A 70-character text gives 32 digits.
std::string ReMergeHex(std::string_view txData);

// The 16-byte block carried by a 47-byte block reply, where the receive text holds the 13-byte echo of
// the request first: reply bytes 14-45 (received bytes 27-58), one digit each. Empty when the text is too
// short or one of those bytes is not a digit byte, so that nothing but digits reaches an image.
std::string BlockDataFromReply(std::string_view rxHex);

} // namespace zr
