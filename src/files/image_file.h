// The two file forms of a memory image: Pex (the 512 bytes) and Rox (the digits as text, CR LF after).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

enum class ImageFileFormat { Pex, Rox, Unknown };

// By the last three characters of the name, in any case.
ImageFileFormat FormatOfName(std::string_view fileName);

struct ImageLoad {
    std::optional<std::string> image; // 1024 upper-case digits
    std::string error;                // why not, for the user
};

// A file that does not hold exactly one image is refused: a radio cannot take anything else.
ImageLoad ImageFromPex(const std::vector<uint8_t>& bytes);
ImageLoad ImageFromRox(std::string_view text);
ImageLoad ImageFromFileBytes(ImageFileFormat format, const std::vector<uint8_t>& bytes);

// File content for an image; nullopt when the image is not valid.
std::optional<std::vector<uint8_t>> FileBytesForImage(ImageFileFormat format, std::string_view image);

} // namespace zr
