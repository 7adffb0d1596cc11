// Any file content as a data or archive file: either refused or an image that saves back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/image_file.h"
#include "image/hex.h"

using namespace zr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ImageFileFormat format = data[0] & 1 ? ImageFileFormat::Pex : ImageFileFormat::Rox;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const auto load = ImageFromFileBytes(format, bytes, data[0] & 2 ? Language::Chinese : Language::English);
    if (!load) {
        if (load.error().empty()) std::abort();
        return 0;
    }
    if (!IsValidImage(*load)) std::abort();
    const auto saved = FileBytesForImage(format, *load);
    if (!saved) std::abort();
    const auto back = ImageFromFileBytes(format, *saved);
    if (!back || *back != *load) std::abort();
    if (format == ImageFileFormat::Pex && *saved != bytes) std::abort();
    return 0;
}
