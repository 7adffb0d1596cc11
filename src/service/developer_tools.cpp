#include "service/developer_tools.h"

#include "image/bilingual.h"
#include "image/hex.h"
#include "image/sections.h"

#include <tuple>

namespace zr {

namespace {

// The box's text as bytes, however it was typed: whole digit pairs, one that is not hexadecimal read as
// 00 (as the radio's checksum tool counts it), a last odd digit left out.
Bytes TypedBytes(std::string_view clean) {
    Bytes bytes;
    for (size_t k = 0; k + 1 < clean.size(); k += 2) {
        const int high = HexValue(clean[k]), low = HexValue(clean[k + 1]);
        bytes.push_back(high < 0 || low < 0 ? 0 : uint8_t(high * 16 + low));
    }
    return bytes;
}

std::string ChecksumOfCopy(Bytes copy, int checksumByte) {
    if (size_t(checksumByte) < copy.size()) copy[size_t(checksumByte)] = 0;
    return ByteHex(ChecksumOf(copy));
}

} // namespace

std::vector<BlockChecksum> BlockChecksums(std::string_view memoryText, Language lang) {
    const Bytes typed = TypedBytes(StripLineBreaks(memoryText));
    const Sections s = ReadDistinguish(typed);
    const auto say = [lang](const char* chinese, const char* english) { return Bilingual{chinese, english}.in(lang); };
    return {
        {say("机型补码为：", "Identity checksum: "), ChecksumOfCopy(s.identity, kIdentityBytes - 1)},
        {say("调试补码为：", "Alignment checksum: "), ChecksumOfCopy(s.alignment, kAlignmentBytes - 1)},
        {say("地址补码为：", "Options checksum: "), ChecksumOfCopy(s.options, kOptionsBytes - 1)},
        {say("频率补码为：", "Channel checksum: "), ChecksumOfCopy(s.channel, 2)},
        {say("信令补码为：", "Signalling checksum: "), ChecksumOfCopy(s.signalling, 2)},
        {say("全局补码为：", "Image checksum: "), ChecksumOfCopy(typed, kImageChecksumByte)},
    };
}

std::vector<ImageBlock> ImageBlocks(std::string_view memoryText, Language lang) {
    // The blocks show the digits as they were typed; the split decides where each one ends.
    const std::string clean = StripLineBreaks(memoryText);
    const Sections s = ReadDistinguish(TypedBytes(clean));
    size_t at = 0;
    const auto digits = [&clean, &at](const Bytes& section) {
        const std::string text = at < clean.size() ? clean.substr(at, 2 * section.size()) : std::string();
        at += 2 * section.size();
        return text;
    };
    const auto say = [lang](const char* chinese, const char* english) { return Bilingual{chinese, english}.in(lang); };
    std::vector<ImageBlock> blocks;
    for (const auto& [chinese, english, section] :
         {std::tuple{"机型区", "Identity", &s.identity}, {"调试区", "Alignment", &s.alignment},
          {"地址区", "Options", &s.options}, {"字幕区", "Banner", &s.banner}, {"频率区", "Channels", &s.channel},
          {"信令区", "Signalling", &s.signalling}})
        blocks.push_back({say(chinese, english), digits(*section)});
    // The rest runs to the end of the text, an odd last digit included.
    blocks.push_back({say("其余", "Rest"), at < clean.size() ? clean.substr(at) : std::string()});
    return blocks;
}

std::string BlockLines(std::string_view hex) {
    constexpr size_t kDigitsPerLine = 32;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += kDigitsPerLine) {
        if (i) out += '\n';
        out += hex.substr(i, kDigitsPerLine);
    }
    return out;
}

std::string UnwritableTableText(Language lang) {
    if (lang == Language::Chinese) return "内存表不是完整的数据（应为1024位十六进制数字），未写频！";
    return "The memory table is not a whole image (it must be 1024 hexadecimal digits); nothing was written to the radio.";
}

} // namespace zr
