/*
 * Fills command templates from kCommands, and slices image text into 32-digit blocks for
 * ProgramWrite.
 */
#include "link/commands.h"

#include "image/hex.h"

namespace zr {

std::string CommandText(Command c, int blockCounter, std::string_view blockDigits) {
    std::string text = Info(c).templateText;
    if (c == Command::ProgramRead || c == Command::ProgramWrite) {
        // Counter 97 is 0x61, so "007911B600" becomes "007911B610".
        text[7] = HexDigit(blockCounter >> 4);
        text[8] = HexDigit(blockCounter);
    }
    if (c == Command::ProgramWrite) text += blockDigits;
    return text;
}

std::string BlockDigits(std::string_view image, int blockCounter) {
    const size_t from = static_cast<size_t>(kBlockDigits) * (blockCounter - kFirstBlock);
    // A counter below 96, or one past the end of the image, gives an empty text.
    if (blockCounter < kFirstBlock || from >= image.size()) return {};
    return std::string(image.substr(from, kBlockDigits));
}

} // namespace zr
