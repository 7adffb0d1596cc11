#include "files/image_file.h"

#include <cctype>

#include "image/hex.h"

namespace zr {

ImageFileFormat FormatOfName(std::string_view fileName) {
    if (fileName.size() < 3) return ImageFileFormat::Unknown;
    std::string end(fileName.substr(fileName.size() - 3));
    for (char& c : end) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (end == "PEX") return ImageFileFormat::Pex;
    if (end == "ROX") return ImageFileFormat::Rox;
    return ImageFileFormat::Unknown;
}

ImageLoad ImageFromPex(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != size_t(kImageBytes))
        return {std::nullopt, "a data file holds exactly 512 bytes; this one holds " + std::to_string(bytes.size())};
    return {BytesToHex(bytes), {}};
}

ImageLoad ImageFromRox(std::string_view text) {
    auto image = NormalizeImage(text);
    if (!image) {
        const std::string joined = StripLineBreaks(text);
        if (joined.size() == size_t(kImageDigits))
            return {std::nullopt, "the archive file holds characters that are not hexadecimal digits"};
        return {std::nullopt, "an archive file holds 1024 hexadecimal digits; this one holds " +
                                  std::to_string(joined.size()) + " characters"};
    }
    return {std::move(image), {}};
}

ImageLoad ImageFromFileBytes(ImageFileFormat format, const std::vector<uint8_t>& bytes) {
    switch (format) {
    case ImageFileFormat::Pex: return ImageFromPex(bytes);
    case ImageFileFormat::Rox: return ImageFromRox(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    case ImageFileFormat::Unknown: break;
    }
    return {std::nullopt, "the file name ends neither in .Pex nor in .Rox"};
}

std::optional<std::vector<uint8_t>> FileBytesForImage(ImageFileFormat format, std::string_view image) {
    const auto text = NormalizeImage(image);
    if (!text) return std::nullopt;
    if (format == ImageFileFormat::Pex) return HexToBytes(*text);
    if (format == ImageFileFormat::Rox) {
        std::vector<uint8_t> out(text->begin(), text->end());
        out.push_back('\r');
        out.push_back('\n');
        return out;
    }
    return std::nullopt;
}

} // namespace zr
