// Hexadecimal digit texts: the form in which the radio's memory, its sections and every link frame
// are handled. Byte k of a text sits at characters 2k and 2k+1 (0-based here).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

constexpr int kImageBytes = 512;
constexpr int kImageDigits = 2 * kImageBytes;

bool IsHexDigit(char c);
// Value 0-15 of a hexadecimal digit of either case, or -1.
int HexValue(char c);
char HexDigit(int value); // upper case

// (0x20000 - sum of the bytes) mod 256 as two upper-case digits. Only whole digit pairs count;
// a pair that is not hexadecimal counts as 0.
std::string RepairCount(std::string_view hexText);

// The text without CR and LF (readers ignore line breaks anywhere).
std::string StripLineBreaks(std::string_view text);

// An image is valid when, without CR and LF, it is exactly 1024 hexadecimal digits.
bool IsValidImage(std::string_view memoryText);
// The image in its canonical form: line breaks removed, upper case. Empty when not valid.
std::optional<std::string> NormalizeImage(std::string_view memoryText);

// Byte k of a digit text; nullopt when out of range or not hexadecimal.
std::optional<uint8_t> ByteAt(std::string_view hex, int k);
// Writes byte k; does nothing when the text is too short (the original skipped a failing write).
void SetByte(std::string& hex, int k, uint8_t value);
std::string ByteHex(uint8_t value);

std::string BytesToHex(const std::vector<uint8_t>& bytes);
// Every digit pair as one byte; nullopt when the length is odd or a digit is not hexadecimal.
std::optional<std::vector<uint8_t>> HexToBytes(std::string_view hex);

// "A5" -> "10100101"; characters that are not hexadecimal digits give nullopt.
std::optional<std::string> HexToBits(std::string_view hex);
// Spaces removed, each group of four "0"/"1" characters to one digit; nullopt on other characters.
std::optional<std::string> BitsToHex(std::string_view bits);
// Value bit 0 <-> stored bit 6, 1 <-> 5, 2 <-> 4, bit 3 stays; stored bit 7 is dropped. Self-inverse.
uint8_t Reverse7Bits(uint8_t value);
std::string Reverse7Bits(std::string_view twoDigits);

} // namespace zr
