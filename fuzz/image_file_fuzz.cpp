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
    const ImageLoad load = ImageFromFileBytes(format, bytes);
    if (!load.image) {
        if (load.error.empty()) std::abort();
        return 0;
    }
    if (!IsValidImage(*load.image)) std::abort();
    const auto saved = FileBytesForImage(format, *load.image);
    if (!saved) std::abort();
    const ImageLoad back = ImageFromFileBytes(format, *saved);
    if (!back.image || *back.image != *load.image) std::abort();
    if (format == ImageFileFormat::Pex && *saved != bytes) std::abort();
    return 0;
}
