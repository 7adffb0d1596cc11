// The two file forms of a memory image: Pex (the 512 bytes) and Rox (the digits as text, CR LF after).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/result.h"
#include "image/tones.h"

namespace zr {

enum class ImageFileFormat { Pex, Rox, Unknown };

// By the last three characters of the name, in any case.
ImageFileFormat FormatOfName(std::string_view fileName);

// A file that does not hold exactly one image is refused: a radio cannot take anything else.
// A Rox file is text: a UTF-8 byte-order mark at its start and spaces or tabs at the ends of lines
// (what text editors add) are ignored like its line breaks; anything else that is not a hexadecimal
// digit is refused with its line and character ("line 3, character 17: 'G' is not a hexadecimal digit").
// The image is 1024 upper-case digits; the reason is in `lang`.
Result<std::string> ImageFromPex(const std::vector<uint8_t>& bytes, Language lang = Language::English);
Result<std::string> ImageFromRox(std::string_view text, Language lang = Language::English);
Result<std::string> ImageFromFileBytes(ImageFileFormat format, const std::vector<uint8_t>& bytes,
                                       Language lang = Language::English);

// File content for an image; nullopt when the image is not valid.
std::optional<std::vector<uint8_t>> FileBytesForImage(ImageFileFormat format, std::string_view image);

} // namespace zr
