#include "image/sections.h"

#include "image/hex.h"

#include <algorithm>

namespace zr {

namespace {

// Bytes [start, start+count) clipped to the run, as a short run splits into short sections.
Bytes Mid(std::span<const uint8_t> run, size_t start, size_t count) {
    if (start >= run.size()) return {};
    const auto part = run.subspan(start, std::min(count, run.size() - start));
    return Bytes(part.begin(), part.end());
}

// Text characters [start, start+count) clipped to the text (the developer view's lines).
std::string Mid(std::string_view text, size_t start, size_t count) {
    if (start >= text.size()) return {};
    return std::string(text.substr(start, count));
}

} // namespace

Sections ReadDistinguish(const Image& image) {
    Sections s = ReadDistinguish(std::span<const uint8_t>(image.bytes));
    s.image = image;
    return s;
}

Sections ReadDistinguish(std::span<const uint8_t> t) {
    Sections s;
    const auto at = [&t](size_t k) -> int { return k < t.size() ? t[k] : -1; };
    s.identity = Mid(t, 0, kIdentityBytes);
    s.alignment = Mid(t, kIdentityBytes, kAlignmentBytes);
    s.options = Mid(t, kIdentityBytes + kAlignmentBytes, kOptionsBytes);
    s.banner = Mid(t, kIdentityBytes + kAlignmentBytes + kOptionsBytes, kBannerBytes);

    // A count past the end leaves the count at 0; the section then holds only its head.
    s.channelCount = std::max(0, at(kChannelSectionStart + 1));
    const size_t channelBytes = kSectionHeadBytes + kChannelRecordBytes * size_t(s.channelCount);
    s.channel = Mid(t, kChannelSectionStart, channelBytes);

    const size_t signallingStart = kChannelSectionStart + channelBytes;
    const int count = std::max(0, at(signallingStart + 1));
    s.signallingCount = count > kMaxSignalling ? kMaxSignalling : count;
    size_t signallingBytes = kSectionHeadBytes + kSignallingRecordBytes * size_t(s.signallingCount);
    // With no entry enabled the section is left out and fill follows the channels. Fill is not a
    // section: taking it for three entries would seal a checksum into the fill at the next encode.
    if (at(signallingStart) == 0xFF && at(signallingStart + 1) == 0xFF) {
        s.signallingCount = 0;
        signallingBytes = 0;
    }
    s.signalling = Mid(t, signallingStart, signallingBytes);
    s.tail = Mid(t, signallingStart + signallingBytes, t.size());
    return s;
}

void SealChecksumAt(Bytes& section, int checksumByte) {
    if (size_t(checksumByte) >= section.size()) return;
    section[size_t(checksumByte)] = 0;
    section[size_t(checksumByte)] = ChecksumOf(section);
}

void SealSections(Sections& s) {
    const size_t offset = s.identity.size() + s.alignment.size() + s.options.size() + s.banner.size() + s.channel.size();
    const unsigned address = unsigned(kRadioBaseAddress + offset) & 0xFFF;
    // Options byte 24 keeps its high nibble; its low nibble and byte 25 take the address.
    constexpr size_t at = kSignallingAddressByte - (kIdentityBytes + kAlignmentBytes);
    if (s.options.size() >= at + 2) {
        s.options[at] = uint8_t((s.options[at] & 0xF0) | (address >> 8));
        s.options[at + 1] = uint8_t(address & 0xFF);
    }
    // The signalling head counts the entries the section holds: a split takes at most three, and a count
    // byte above that would send the radio reading entries past the end of the image.
    if (s.signalling.size() >= size_t(kSectionHeadBytes))
        s.signalling[1] = uint8_t((s.signalling.size() - kSectionHeadBytes) / kSignallingRecordBytes);
    SealChecksumAt(s.identity, kIdentityBytes - 1);
    SealChecksumAt(s.alignment, kAlignmentBytes - 1);
    SealChecksumAt(s.options, kOptionsBytes - 1);
    SealChecksumAt(s.channel, 2);
    SealChecksumAt(s.signalling, 2);
}

Image AssembleImage(Sections& s) {
    SealSections(s);
    Bytes joined;
    for (const Bytes* part : {&s.identity, &s.alignment, &s.options, &s.banner, &s.channel, &s.signalling})
        joined.insert(joined.end(), part->begin(), part->end());
    // The encoder never builds more than 16 channels and 3 entries (488 bytes); a longer run could
    // only come from a damaged split and must not make an image the radio cannot take.
    const size_t used = std::min(joined.size(), size_t(kImageBytes));
    Image image;
    image.bytes.fill(0xFF);
    std::copy_n(joined.begin(), used, image.bytes.begin());
    SealSection(image, 0, kImageBytes, kImageChecksumByte);
    s.image = image;
    s.tail = Mid(std::span<const uint8_t>(image.bytes), used, kImageBytes);
    return image;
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
