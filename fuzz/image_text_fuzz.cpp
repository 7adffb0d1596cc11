// Any text as a memory image: split, check and decode must hold; a decodable image must encode into a
// sealed image, and encoding what that decodes to must change nothing more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image/hex.h"
#include "image/radio_model.h"

using namespace zr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)ReadDistinguish(std::span<const uint8_t>(data, size)); // a run of any length
    (void)CheckImage(text);
    (void)FormatImageLines(text, size % 40);
    // Raw bytes as an image too, so the fuzzer reaches every field value quickly.
    if (size >= 512) text = BytesToHex(std::vector<uint8_t>(data, data + 512));
    const auto image = Image::FromText(text);
    if (!image) {
        if (IsValidImage(text)) std::abort();
        return 0;
    }
    if (Image::FromText(image->hex()) != image) std::abort();
    const auto decoded = DecodeImage(*image, size % 2 ? Language::English : Language::Chinese);
    const auto yes = [](const std::string&) { return true; };
    const auto first = EncodeImage(decoded.sections, decoded.settings, decoded.grid, yes);
    if (!first || !CheckImage(first->memory).allHold()) std::abort();
    const auto again = DecodeImage(first->memory, Language::English);
    const auto second = EncodeImage(again.sections, again.settings, again.grid, yes);
    if (!second || second->memory != first->memory) std::abort();
    return 0;
}
