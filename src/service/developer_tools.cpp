#include "service/developer_tools.h"

#include "image/bilingual.h"
#include "image/hex.h"
#include "image/sections.h"

namespace zr {

namespace {

std::string ChecksumOfCopy(std::string copy, int checksumByte) {
    SetByte(copy, checksumByte, 0);
    return RepairCount(copy);
}

} // namespace

std::vector<BlockChecksum> BlockChecksums(std::string_view memoryText, Language lang) {
    const Sections s = ReadDistinguish(memoryText);
    const auto say = [lang](const char* chinese, const char* english) { return Bilingual{chinese, english}.in(lang); };
    return {
        {say("机型补码为：", "Identity checksum: "), ChecksumOfCopy(s.identity, kIdentityBytes - 1)},
        {say("调试补码为：", "Alignment checksum: "), ChecksumOfCopy(s.alignment, kAlignmentBytes - 1)},
        {say("地址补码为：", "Options checksum: "), ChecksumOfCopy(s.options, kOptionsBytes - 1)},
        {say("频率补码为：", "Channel checksum: "), ChecksumOfCopy(s.channel, 2)},
        {say("信令补码为：", "Signalling checksum: "), ChecksumOfCopy(s.signalling, 2)},
        {say("全局补码为：", "Image checksum: "), ChecksumOfCopy(StripLineBreaks(memoryText), kImageChecksumByte)},
    };
}

std::vector<ImageBlock> ImageBlocks(std::string_view memoryText, Language lang) {
    const Sections s = ReadDistinguish(memoryText);
    const auto say = [lang](const char* chinese, const char* english) { return Bilingual{chinese, english}.in(lang); };
    return {
        {say("机型区", "Identity"), s.identity},     {say("调试区", "Alignment"), s.alignment},
        {say("地址区", "Options"), s.options},       {say("字幕区", "Banner"), s.banner},
        {say("频率区", "Channels"), s.channel},      {say("信令区", "Signalling"), s.signalling},
        {say("其余", "Rest"), s.tail},
    };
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
