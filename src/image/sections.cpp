#include "image/sections.h"

#include "image/hex.h"

#include <algorithm>

namespace zr {

namespace {

// Characters [start, start+count) clipped to the text, as a short image splits into short sections.
std::string Mid(std::string_view text, size_t start, size_t count) {
    if (start >= text.size()) return {};
    return std::string(text.substr(start, count));
}

constexpr size_t kChannelStartChar = 2 * kChannelSectionStart; // 250

} // namespace

Sections ReadDistinguish(std::string_view memoryText) {
    Sections s;
    s.imageText = StripLineBreaks(memoryText);
    const std::string_view t = s.imageText;
    s.identity = Mid(t, 0, 2 * kIdentityBytes);
    s.alignment = Mid(t, 2 * kIdentityBytes, 2 * kAlignmentBytes);
    s.options = Mid(t, 2 * (kIdentityBytes + kAlignmentBytes), 2 * kOptionsBytes);
    s.banner = Mid(t, 2 * (kIdentityBytes + kAlignmentBytes + kOptionsBytes), 2 * kBannerBytes);

    // A count that is not hexadecimal leaves the count at 0; the section then holds only its head.
    s.channelCount = ByteAt(t, kChannelSectionStart + 1).value_or(0);
    const size_t channelChars = 2 * (kSectionHeadBytes + kChannelRecordBytes * size_t(s.channelCount));
    s.channel = Mid(t, kChannelStartChar, channelChars);

    const size_t signallingStart = kChannelStartChar + channelChars;
    int count = 0;
    if (signallingStart % 2 == 0) count = ByteAt(t, int(signallingStart / 2) + 1).value_or(0);
    s.signallingCount = count > kMaxSignalling ? kMaxSignalling : count;
    size_t signallingChars = 2 * (kSectionHeadBytes + kSignallingRecordBytes * size_t(s.signallingCount));
    // With no entry enabled the section is left out and fill follows the channels. Fill is not a
    // section: taking it for three entries would seal a checksum into the fill at the next encode.
    if (Mid(t, signallingStart, 4) == "FFFF") {
        s.signallingCount = 0;
        signallingChars = 0;
    }
    s.signalling = Mid(t, signallingStart, signallingChars);
    s.tail = Mid(t, signallingStart + signallingChars, std::string_view::npos);
    return s;
}

void SealChecksumAt(std::string& sectionText, int checksumByte) {
    if (size_t(2 * checksumByte + 1) >= sectionText.size()) return;
    const size_t at = 2 * size_t(checksumByte);
    sectionText[at] = sectionText[at + 1] = '0';
    const std::string sum = RepairCount(sectionText);
    sectionText[at] = sum[0];
    sectionText[at + 1] = sum[1];
}

void FixIdentityChecksum(std::string& identity) { SealChecksumAt(identity, kIdentityBytes - 1); }
void FixAlignmentChecksum(std::string& alignment) { SealChecksumAt(alignment, kAlignmentBytes - 1); }
void FixOptionsChecksum(std::string& options) { SealChecksumAt(options, kOptionsBytes - 1); }
void FixChannelChecksum(std::string& channel) { SealChecksumAt(channel, 2); }
void FixSignallingChecksum(std::string& signalling) { SealChecksumAt(signalling, 2); }
void FixImageChecksum(std::string& imageText) { SealChecksumAt(imageText, kImageChecksumByte); }

void SealSections(Sections& s) {
    const size_t offset =
        (s.identity.size() + s.alignment.size() + s.options.size() + s.banner.size() + s.channel.size()) / 2;
    const unsigned address = unsigned(kRadioBaseAddress + offset) & 0xFFF;
    // Options byte 24 keeps its high digit; its low digit and byte 25 take the three address digits.
    constexpr size_t at = 2 * (kSignallingAddressByte - (kIdentityBytes + kAlignmentBytes)) + 1;
    if (s.options.size() >= at + 3) {
        s.options[at] = HexDigit(int(address >> 8));
        s.options[at + 1] = HexDigit(int(address >> 4));
        s.options[at + 2] = HexDigit(int(address));
    }
    // The signalling head counts the entries the section holds: a split takes at most three, and a count
    // byte above that would send the radio reading entries past the end of the image.
    if (s.signalling.size() >= size_t(2 * kSectionHeadBytes)) {
        const size_t held = (s.signalling.size() / 2 - kSectionHeadBytes) / kSignallingRecordBytes;
        const std::string count = ByteHex(uint8_t(held));
        s.signalling.replace(2, 2, count);
    }
    FixIdentityChecksum(s.identity);
    FixAlignmentChecksum(s.alignment);
    FixOptionsChecksum(s.options);
    FixChannelChecksum(s.channel);
    FixSignallingChecksum(s.signalling);
}

std::string AssembleImage(Sections& s) {
    SealSections(s);
    std::string text;
    text.reserve(std::max(size_t(kImageDigits), s.identity.size() + s.alignment.size() + s.options.size() +
                                                    s.banner.size() + s.channel.size() + s.signalling.size()));
    text.append(s.identity).append(s.alignment).append(s.options).append(s.banner).append(s.channel).append(s.signalling);
    // The encoder never builds more than 16 channels and 3 entries (488 bytes); a longer text could
    // only come from a damaged split and must not make an image the radio cannot take.
    if (text.size() > size_t(kImageDigits)) text.resize(kImageDigits);
    const size_t missingPairs = (kImageDigits - text.size()) / 2;
    text.append(2 * missingPairs, 'F');
    FixImageChecksum(text);
    s.imageText = text;
    s.tail = text.substr(std::min(text.size(), s.identity.size() + s.alignment.size() + s.options.size() +
                                                   s.banner.size() + s.channel.size() + s.signalling.size()));
    return text;
}

std::string FormatImageLines(std::string_view transferImage, int channelCount) {
    const std::string_view t = transferImage;
    std::string out = Mid(t, 0, 250) + "\r\n" + Mid(t, 250, 6) + "\r\n";
    size_t pos = 256;
    for (int i = 0; i < channelCount; ++i, pos += 36) out += Mid(t, pos, 36) + "\r\n";
    out += Mid(t, pos, std::string_view::npos);
    return out;
}

ChecksumReport CheckImage(const Image& img) {
    // A section counts only with bytes in it; one its count puts partly past the end is summed as far as it goes.
    const auto sums = [&img](int first, int count) {
        const auto bytes = img.span(first, count);
        return !bytes.empty() && ChecksumOf(bytes) == 0;
    };
    ChecksumReport r{};
    r.identity = sums(0, kIdentityBytes);
    r.alignment = sums(kIdentityBytes, kAlignmentBytes);
    r.options = sums(kIdentityBytes + kAlignmentBytes, kOptionsBytes);
    const int channels = img[kChannelSectionStart + 1];
    const int channelSection = kSectionHeadBytes + kChannelRecordBytes * channels;
    r.channel = sums(kChannelSectionStart, channelSection);
    r.image = ChecksumOf(img.bytes) == 0;
    // The address the options hold against where the signalling section starts, the channel section cut
    // at the end of the image as the radio would read it.
    const int offset = kChannelSectionStart + int(img.span(kChannelSectionStart, channelSection).size());
    r.signallingAddress = ((int(img[kSignallingAddressByte] & 0x0F) << 8) | img[kSignallingAddressByte + 1]) ==
                          kRadioBaseAddress + offset;

    r.channelsHeld = channels;
    r.channelCount = channels <= kMaxChannels;
    // Where the signalling section starts by the channel count.
    const int start = kChannelSectionStart + channelSection;
    r.signallingPastEnd = start + kSectionHeadBytes > kImageChecksumByte;
    // Fill where its head would be: no section (nothing to check).
    const bool noSection = !r.signallingPastEnd && img[start] == 0xFF && img[start + 1] == 0xFF;
    const int held = r.signallingPastEnd || noSection ? -1 : img[start + 1];
    r.signallingHeld = held;
    // Past the end, the channel count is what fails; the signalling line says where the section went.
    r.signallingCount = held < 0 || (held <= kMaxSignalling &&
                                     start + kSectionHeadBytes + kSignallingRecordBytes * held <= kImageChecksumByte);
    // A section beyond the image is not "no section": nothing of it can be checked.
    r.signalling = !r.signallingPastEnd &&
                   (noSection || sums(start, kSectionHeadBytes + kSignallingRecordBytes * std::min(held, kMaxSignalling)));
    return r;
}

ChecksumReport CheckImage(std::string_view memoryText) {
    if (const auto image = Image::FromText(memoryText)) return CheckImage(*image);
    // Not 1024 digits: no check can hold (every door refuses such a text before it asks).
    ChecksumReport r{};
    r.channelsHeld = r.signallingHeld = -1;
    return r;
}

std::string FailingChecks(std::string_view memoryText, Language lang) { return FailingChecks(CheckImage(memoryText), lang); }
std::string FailingChecks(const Image& image, Language lang) { return FailingChecks(CheckImage(image), lang); }

std::string FailingChecks(const ChecksumReport& r, Language lang) {
    const bool zh = lang == Language::Chinese;
    std::string out;
    auto add = [&](bool holds, const char* chinese, const char* english, const std::string& held = {}) {
        if (holds) return;
        if (!out.empty()) out += zh ? "、" : ", ";
        out += zh ? chinese : english;
        if (!held.empty()) out += (zh ? "（" : " (") + held + (zh ? "）" : ")");
    };
    add(r.identity, "身份区校验和", "the identity checksum");
    add(r.alignment, "校准区校验和", "the alignment checksum");
    add(r.options, "设置区校验和", "the options checksum");
    add(r.channel, "信道区校验和", "the channel checksum");
    add(r.signalling, "信令区校验和", "the signalling checksum",
        r.signallingPastEnd ? (zh ? "信令区在数据末尾之后" : "the section lies past the end of the image") : "");
    add(r.image, "整体校验和", "the image checksum");
    add(r.signallingAddress, "信令地址", "the signalling address");
    add(r.channelCount, "信道数", "the channel count",
        r.channelsHeld < 0 ? std::string() : std::to_string(r.channelsHeld) + (zh ? "，应为0至16" : ", not 0 to 16"));
    add(r.signallingCount, "信令数", "the signalling count",
        r.signallingHeld < 0 ? std::string()
                             : std::to_string(r.signallingHeld) + (zh ? "，超出数据范围" : ", does not fit the image"));
    return out;
}

} // namespace zr
