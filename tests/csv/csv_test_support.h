// Fixture images and a grid builder for the channel-list tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/image_file.h"
#include "image/radio_model.h"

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
    const Sections s = ReadDistinguish(image);
    return s.channel.substr(2, 2) + s.channel.substr(6);
}

inline std::string Encode(const DecodedRadio& d, const ChannelGrid& grid) {
    const auto r = EncodeImage(d.sections, d.settings, grid, [](const std::string&) { return true; });
    return r ? r->memory : std::string();
}

} // namespace zr::test
