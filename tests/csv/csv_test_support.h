// Fixture images and a grid builder for the channel-list tests.
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "files/image_file.h"
#include "image/radio_model.h"
#include "image_text.h"

namespace zr::test {

inline std::string FixtureImage(const std::string& name) {
    std::ifstream in(std::string(ZR_FIXTURES) + "/" + name, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = ImageFromFileBytes(FormatOfName(name), bytes);
    return image ? *image : std::string();
}

// The channel count and the records of an image: what a channel table import may change (the head's
// marker is the encoder's and its checksum follows from it).
inline std::string ChannelBytes(const std::string& image) {
    const std::string channel = Hex(ReadDistinguish(Img(image)).channel);
    return channel.substr(2, 2) + channel.substr(6);
}

// The decode of an image file's text, as the tests state images; nothing for a text that is no image.
inline std::optional<DecodedRadio> DecodeText(const std::string& image, Language lang) {
    const auto bytes = Image::FromText(image);
    return bytes ? std::optional(DecodeImage(*bytes, lang)) : std::nullopt;
}

inline std::string Encode(const DecodedRadio& d, const ChannelGrid& grid) {
    const auto r = EncodeImage(d.sections, d.settings, grid, [](const std::string&) { return true; });
    return r ? r->memory.hex() : std::string();
}

} // namespace zr::test
