/*
 * Renders the plain-text reports. RadioText lists the serial, the version, the checksum verdict,
 * the settings and a channel table in fixed-width columns. ChecksumLines writes one line per
 * checksum with its stored byte or a reason, and tells the caller whether all of them hold. Both
 * align their columns with Pad, which counts UTF-8 characters rather than bytes.
 */
#include "report/radio_report.h"

#include <cstdio>

#include "image/hex.h"
#include "image/settings_table.h"

namespace zr {

namespace {

// Continuation bytes (10xxxxxx) are skipped in the count, so "µs" (3 bytes) counts as 2 and
// Pad("µs", 4) adds two spaces; text already at or past the width is returned whole, never cut.
std::string Pad(std::string text, size_t width) {
    // Width in characters, counting a multi-byte character once.
    size_t shown = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++shown;
    while (shown++ < width) text += ' ';
    return text;
}

} // namespace

std::string RadioText(const Image& image) {
    const auto d = DecodeImage(image, Language::English);
    const RadioSettings& s = d.settings;
    char buf[256];
    std::string t;
    // Each labelled line pads its label to 26 characters so that every value starts in the same
    // column.
    auto line = [&](const char* label, const std::string& value) { t += Pad(label, 26) + value + "\n"; };
    line("Serial number", d.serial);
    line("Version", d.version);
    line("Checksums", CheckImage(image).allHold() ? "all hold" : "DO NOT HOLD (zrtool check tells which)");
    t += "\nSettings\n";
    const auto fields = SettingFields();
    // k jumps past a run of adjacent fields with the same label; only adjacent fields are joined,
    // so equal labels that are apart in SettingFields each get their own line.
    for (size_t k = 0; k < fields.size();) {
        // Fields under one label share its line: "15 / 55 / 24".
        std::string value = SettingText(fields[k], s, Language::English, d.plDevKnown);
        size_t next = k + 1;
        // Labels are compared as text, not as pointers.
        for (; next < fields.size() && std::string_view(fields[next].label) == fields[k].label; ++next)
            value += " / " + SettingText(fields[next], s, Language::English, d.plDevKnown);
        line((std::string("  ") + fields[k].label).c_str(), value);
        k = next;
    }
    t += "\nChannels (" + std::to_string(d.channelsShown) + ")\n";
    t += "  Ch  Receive    Transmit   Rx tone  Tx tone  Power   Rx sig  Tx sig\n";
    for (int i = 0; i < d.channelsShown; ++i) {
        const ChannelRow& r = d.grid[size_t(i)];
        // The channel number is right-aligned in two columns.
        std::snprintf(buf, sizeof buf, "  %2d  ", i + 1);
        // A missing transmit frequency or power shows as "-"; the last column is not padded, so
        // lines carry no trailing blanks.
        t += buf + Pad(r.rxFreq, 11) + Pad(r.txFreq.empty() ? "-" : r.txFreq, 11) + Pad(r.rxTone, 9) +
             Pad(r.txTone, 9) + Pad(r.power.empty() ? "-" : r.power, 8) + Pad(r.rxSignal, 8) + r.txSignal + "\n";
    }
    return t;
}

std::string ChecksumLines(const Image& image, bool* allHold) {
    const ChecksumReport r = CheckImage(image);
    const Sections s = ReadDistinguish(image);
    std::string t;
    auto line = [&](const char* name, bool ok, const std::string& detail) {
        t += Pad(name, 20) + (ok ? "ok" : "WRONG") + (detail.empty() ? "" : "  (" + detail + ")") + "\n";
    };
    // Shows the byte at that index of a section in hex, or "missing" when the section is too
    // short; an identity section of 17 bytes or fewer has no byte 17.
    auto stored = [](std::span<const uint8_t> bytes, int byte) {
        return size_t(byte) < bytes.size() ? "checksum byte " + ByteHex(bytes[size_t(byte)]) : std::string("missing");
    };
    line("identity", r.identity, stored(s.identity, 17));
    line("alignment", r.alignment, stored(s.alignment, 45));
    line("options", r.options, stored(s.options, 32));
    line("channels", r.channel, stored(s.channel, 2));
    // When the signalling lies past the end, that reason replaces the stored byte.
    line("signalling", r.signalling,
         r.signallingPastEnd ? "lies past the end of the image" : stored(s.signalling, 2));
    line("image", r.image, stored(image.bytes, kImageChecksumByte));
    char buf[64];
    // The low nibble of the first byte becomes bits 8–11 and the next byte the low eight: bytes
    // 0x27, 0x40 give 0x740, because the high nibble is dropped.
    std::snprintf(buf, sizeof buf, "holds 0x%03X", ((image[kSignallingAddressByte] & 0xF) << 8) | image[kSignallingAddressByte + 1]);
    line("signalling address", r.signallingAddress, buf);
    // A negative held count means no count was found and reads "none".
    auto count = [](int held, const char* range) {
        return held < 0 ? std::string("none") : "holds " + std::to_string(held) + ", " + range;
    };
    line("channel count", r.channelCount, count(r.channelsHeld, "0 to 16"));
    // Lying past the end is tested before the missing section, so it wins when both apply.
    line("signalling count", r.signallingCount,
         r.signallingPastEnd    ? std::string("not in the image: see the channel count")
         : r.signallingHeld < 0 ? std::string("no section")
                                : count(r.signallingHeld, "0 to 3 within the image"));
    // allHold may be null, in which case only the text is returned.
    if (allHold) *allHold = r.allHold();
    return t;
}

} // namespace zr
