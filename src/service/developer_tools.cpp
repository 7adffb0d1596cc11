#include "service/developer_tools.h"

#include "image/hex.h"
#include "image/sections.h"

namespace zr {

namespace {

std::string ChecksumOfCopy(std::string copy, int checksumByte) {
    SetByte(copy, checksumByte, 0);
    return RepairCount(copy);
}

} // namespace

std::vector<BlockChecksum> BlockChecksums(std::string_view memoryText) {
    const Sections s = ReadDistinguish(memoryText);
    return {
        {"机型补码为：", ChecksumOfCopy(s.identity, kIdentityBytes - 1)},
        {"调试补码为：", ChecksumOfCopy(s.alignment, kAlignmentBytes - 1)},
        {"地址补码为：", ChecksumOfCopy(s.options, kOptionsBytes - 1)},
        {"频率补码为：", ChecksumOfCopy(s.channel, 2)},
        {"信令补码为：", ChecksumOfCopy(s.signalling, 2)},
        {"全局补码为：", ChecksumOfCopy(StripLineBreaks(memoryText), kImageChecksumByte)},
    };
}

std::vector<ImageBlock> ImageBlocks(std::string_view memoryText) {
    const Sections s = ReadDistinguish(memoryText);
    return {
        {"机型区", s.identity},   {"调试区", s.alignment},   {"地址区", s.options}, {"字幕区", s.banner},
        {"频率区", s.channel},    {"信令区", s.signalling}, {"其余", s.tail},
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
