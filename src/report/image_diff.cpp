/*
 * Compares two memory images and says how they differ, first as named fields read the way a person
 * reads them, then as the bytes those fields do not account for. Each image is decoded and laid
 * out into a map from a part-relative Key to its byte, so that images whose channel or signalling
 * sections differ in size are matched channel by channel rather than offset by offset. DiffImages
 * walks the field list once for the image and once for each channel present in both, recording
 * which bits each reported field explains. Then it lists every byte whose remaining bits still
 * differ, ordered by the first image's address. ImageDiffText turns the result into lines.
 */
#include "report/image_diff.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "csv/channel_values.h"
#include "csv/table_change.h"
#include "image/hex.h"
#include "image/memory_map.h"
#include "image/radio_model.h"
#include "image/settings_table.h"

namespace zr {

namespace {

// What a field's reader gets: record and channel are set only for record fields, and row() indexes
// the decoded grid by channel - 1, which the comparison does only for channels shown in both
// images.
struct FieldContext {
    const DecodedRadio& radio;
    std::span<const uint8_t> record; // the channel's record (record fields)
    int channel;             // 1-based (record fields)
    Language lang;
    const ChannelRow& row() const { return radio.grid[size_t(channel - 1)]; }
};
using ValueText = std::string (*)(const FieldContext&);

// Section boundaries of the image (sections.h): each section's checksum is its last byte, and the
// channel section opens with its marker, count and checksum.
constexpr int kOptionsStart = kIdentityBytes + kAlignmentBytes;
// The banner section starts right after the options section, so SectionOf calls every fixed byte
// from here on the banner.
constexpr int kBannerStart = kOptionsStart + kOptionsBytes;
constexpr int kBannerTextBytes = 26; // the model text; the banner's last two bytes are listed by address

// Image fields sit at image offsets; record fields sit at offsets within one channel record and
// are repeated for each channel.
enum class Area { Image, Record };

// One field: a run of bytes under one mask, optionally one more byte under its own mask, and how a person
// reads it. A field without a reader is a named byte: it is listed among the bytes, by its name.
struct Field {
    Area area;
    int byte, width;
    uint8_t mask;
    // -1 means no extra byte. Otherwise that byte's bits under extraMask count as part of the
    // field, like the low nibble of the signalling address's first byte plus all of the next.
    int extraByte;
    uint8_t extraMask;
    const char* chinese;
    const char* english;
    ValueText value;
    // A field with neither value nor setting produces no line, but ByteName uses its name for the
    // bytes it covers.
    const SettingField* setting = nullptr; // read through the settings table instead of value
};

std::string Number(int n) { return std::to_string(n); }
// Both helpers read 0 past the end, so a short record or section yields zero bytes instead of
// reading out of range.
uint8_t RecordByte(const FieldContext& c, int k) { return size_t(k) < c.record.size() ? c.record[size_t(k)] : 0; }
uint8_t SectionByte(const Bytes& section, int k) { return size_t(k) < section.size() ? section[size_t(k)] : 0; }

// Prints the first 26 banner bytes in quotes, with '?' for any byte outside printable ASCII or
// past the section's end; a 20-byte banner section ends in six '?'.
std::string BannerText(const FieldContext& c) {
    std::string out;
    for (int k = 0; k < kBannerTextBytes; ++k) {
        const bool held = size_t(k) < c.radio.sections.banner.size();
        const uint8_t b = SectionByte(c.radio.sections.banner, k);
        out.push_back(held && b >= 0x20 && b < 0x7F ? char(b) : '?');
    }
    return "\"" + out + "\"";
}

// Twelve bits: the first byte's low nibble on top, the next byte below; high 0x1A with low 0x34
// prints 0xA34.
std::string SignallingAddress(const FieldContext& c) {
    const int at = kSignallingAddressByte - kOptionsStart; // within the options section
    const int high = SectionByte(c.radio.sections.options, at), low = SectionByte(c.radio.sections.options, at + 1);
    char text[16];
    std::snprintf(text, sizeof text, "0x%03X", ((high & 0x0F) << 8) | low);
    return text;
}

// The fields in words, over the positions of image/memory_map.h and the settings table; checksums and
// the section head bytes have no reading of their own.
constexpr Field kIdentityFields[] = {
    {Area::Image, map::kSerial, map::kSerialBytes, 0xFF, -1, 0, "机身号", "serial number", [](const FieldContext& c) { return c.radio.serial; }},
    {Area::Image, map::kVersionMinor, 2, 0xFF, -1, 0, "版本", "version", [](const FieldContext& c) { return c.radio.version; }},
    {Area::Image, kIdentityBytes - 1, 1, 0xFF, -1, 0, "身份区校验和", "identity checksum", nullptr},
};
// The checksum and section-head entries have no reader, so they only name bytes in the byte list.
constexpr Field kSectionFields[] = {
    {Area::Image, kOptionsStart - 1, 1, 0xFF, -1, 0, "校准区校验和", "alignment checksum", nullptr},
    {Area::Image, kSignallingAddressByte, 1, 0x0F, kSignallingAddressByte + 1, 0xFF, "信令区地址", "signalling section address", SignallingAddress},
    {Area::Image, kBannerStart - 1, 1, 0xFF, -1, 0, "设置区校验和", "options checksum", nullptr},
    {Area::Image, kBannerStart, kBannerTextBytes, 0xFF, -1, 0, "机型文字", "banner text", BannerText},
    {Area::Image, kChannelSectionStart, 1, 0xFF, -1, 0, "信道区标记", "channel section marker", nullptr},
    {Area::Image, kChannelSectionStart + 1, 1, 0xFF, -1, 0, "信道数", "channel count",
     [](const FieldContext& c) { return Number(c.radio.sections.channelCount); }},
    {Area::Image, kChannelSectionStart + 2, 1, 0xFF, -1, 0, "信道区校验和", "channel checksum", nullptr},
};
// Each tone field also takes its flag bits from the flags byte, so a change only in those bits
// still shows as a tone change.
constexpr Field kRecordFields[] = {
    {Area::Record, map::record::kNumber, 1, 0xFF, -1, 0, "编号字节", "number byte", nullptr},
    {Area::Record, map::record::kRx, 3, 0xFF, -1, 0, "接收频率", "receive frequency", [](const FieldContext& c) { return c.row().rxFreq; }},
    {Area::Record, map::record::kTx, 3, 0xFF, -1, 0, "发射频率", "transmit frequency",
     [](const FieldContext& c) { return c.row().txFreq.empty() ? Say(c.lang, "无", "none") : c.row().txFreq; }},
    {Area::Record, map::record::kRxCode, 2, 0xFF, map::record::kFlags, map::record::kRxToneFlags, "接收亚音", "receive tone", [](const FieldContext& c) { return c.row().rxTone; }},
    {Area::Record, map::record::kTxCode, 2, 0xFF, map::record::kFlags, map::record::kTxToneFlags, "发射亚音", "transmit tone", [](const FieldContext& c) { return c.row().txTone; }},
    {Area::Record, map::record::kPower, 1, map::record::kPowerBits, -1, 0, "功率", "power",
     [](const FieldContext& c) { return c.row().power.empty() ? Say(c.lang, "无", "none") : c.row().power; }},
};
constexpr Field kRecordTailFields[] = {
    {Area::Record, map::record::kRxSignal, 1, 0xFF, -1, 0, "接收尾音", "receive signalling", [](const FieldContext& c) { return c.row().rxSignal; }},
    {Area::Record, map::record::kTxSignal, 1, 0xFF, -1, 0, "发射尾音", "transmit signalling", [](const FieldContext& c) { return c.row().txSignal; }},
};

// A setting becomes a one-byte field under the setting's own mask, read through the settings table
// rather than a reader.
Field FieldOf(const SettingField& f) {
    return {f.inRecord ? Area::Record : Area::Image, f.at.byte, 1, f.at.mask, -1, 0, f.chinese, f.english, nullptr, &f};
}

// The image's settings in the order they sit (within a byte, high bits first); a channel's settings after
// its power.
const std::vector<Field>& Fields() {
    // Built once, on the first call. Order: identity, then the image's settings, then the section
    // fields, then the record fields, the record settings and the record tail. That order is the
    // order of the output lines.
    static const std::vector<Field> fields = [] {
        std::vector<const SettingField*> settings;
        for (const SettingField& f : SettingFields()) settings.push_back(&f);
        std::stable_sort(settings.begin(), settings.end(), [](const SettingField* x, const SettingField* y) {
            // By byte, then by larger mask first, so within one byte 0x80 comes before 0x0F; the
            // stable sort keeps table order for equal positions.
            return x->at.byte != y->at.byte ? x->at.byte < y->at.byte : x->at.mask > y->at.mask;
        });
        std::vector<Field> out(std::begin(kIdentityFields), std::end(kIdentityFields));
        for (const SettingField* f : settings)
            if (!f->inRecord) out.push_back(FieldOf(*f));
        out.insert(out.end(), std::begin(kSectionFields), std::end(kSectionFields));
        out.insert(out.end(), std::begin(kRecordFields), std::end(kRecordFields));
        for (const SettingField* f : settings)
            if (f->inRecord) out.push_back(FieldOf(*f));
        out.insert(out.end(), std::begin(kRecordTailFields), std::end(kRecordTailFields));
        return out;
    }();
    return fields;
}

// The field as a person reads it: a channel's settings from its own record.
std::string FieldText(const Field& f, const FieldContext& c) {
    // Only called for fields with a reader or a setting, so value is not null here.
    if (!f.setting) return f.value(c);
    if (f.area == Area::Image) return SettingText(*f.setting, c.radio.settings, c.lang, c.radio.plDevKnown);
    // A record setting is decoded from this channel's own byte into an empty settings object, with
    // 0 when the byte does not decode, so each channel reads its own value.
    RadioSettings own;
    SetSettingValue(own, f.setting->id, DecodeSettingByte(*f.setting, RecordByte(c, f.byte)).value_or(0));
    return SettingText(*f.setting, own, c.lang, true);
}

// Where a byte sits, so that the two images are matched part by part.
enum class Region { Fixed, Record, ChannelRest, SignallingHead, SignallingEntry, SignallingRest, Tail };
// Defaulted ordering makes the map run region by region, then by index and offset; the same Key in
// both images stands for the same part even when its image offset differs.
struct Key {
    Region region;
    int index;  // channel or signalling entry (1-based); 0 elsewhere
    int offset; // image offset (Fixed, Tail) or offset within the part
    auto operator<=>(const Key&) const = default;
};
// Keeps the real image offset, which becomes the address shown.
struct Located {
    int offset; // image offset
    uint8_t value;
};

struct Layout {
    std::map<Key, Located> bytes;
    // Counts of whole channel records and whole signalling entries, not bytes.
    int records = 0, entries = 0;
};

constexpr int kFixedBytes = kChannelSectionStart + kSectionHeadBytes; // 128

// Splits the image into its parts. Records are whole records after the channel head, with leftover
// bytes going to ChannelRest. The signalling section starts where the channel section ends.
// Everything after it is Tail. A channel section of head, two records and five more bytes gives
// records 1 and 2 plus five ChannelRest bytes.
Layout LayoutOf(const Image& image, const Sections& s) {
    Layout l;
    auto at = [&](int offset) { return image[offset]; };
    for (int k = 0; k < kFixedBytes; ++k) l.bytes[{Region::Fixed, 0, k}] = {k, at(k)};
    const int channelBytes = int(s.channel.size());
    // max(0, ...) keeps a section shorter than its head from giving a negative count.
    l.records = std::max(0, (channelBytes - kSectionHeadBytes) / kChannelRecordBytes);
    for (int i = 1; i <= l.records; ++i)
        for (int k = 0; k < kChannelRecordBytes; ++k) {
            const int offset = kFixedBytes + kChannelRecordBytes * (i - 1) + k;
            l.bytes[{Region::Record, i, k}] = {offset, at(offset)};
        }
    // Leftover channel bytes are keyed by their offset within the channel section.
    for (int offset = kFixedBytes + kChannelRecordBytes * l.records; offset < kChannelSectionStart + channelBytes; ++offset)
        l.bytes[{Region::ChannelRest, 0, offset - kChannelSectionStart}] = {offset, at(offset)};
    const int sigStart = kChannelSectionStart + channelBytes, sigBytes = int(s.signalling.size());
    // Only as many head bytes as the signalling section actually has.
    for (int k = 0; k < std::min(sigBytes, kSectionHeadBytes); ++k)
        l.bytes[{Region::SignallingHead, 0, k}] = {sigStart + k, at(sigStart + k)};
    l.entries = std::max(0, (sigBytes - kSectionHeadBytes) / kSignallingRecordBytes);
    for (int j = 1; j <= l.entries; ++j)
        for (int k = 0; k < kSignallingRecordBytes; ++k) {
            const int offset = sigStart + kSectionHeadBytes + kSignallingRecordBytes * (j - 1) + k;
            l.bytes[{Region::SignallingEntry, j, k}] = {offset, at(offset)};
        }
    for (int offset = sigStart + kSectionHeadBytes + kSignallingRecordBytes * l.entries; offset < sigStart + sigBytes; ++offset)
        l.bytes[{Region::SignallingRest, 0, offset - sigStart}] = {offset, at(offset)};
    // Tail bytes are keyed by image offset, so they match across images only at equal offsets.
    for (int offset = sigStart + sigBytes; offset < kImageBytes; ++offset)
        l.bytes[{Region::Tail, 0, offset}] = {offset, at(offset)};
    return l;
}

// Only used for fixed bytes without a named field; the channel head bytes in the fixed run get
// their names from kSectionFields first.
std::string SectionOf(int offset, Language lang) {
    if (offset < kIdentityBytes) return Say(lang, "身份区", "identity");
    if (offset < kOptionsStart) return Say(lang, "校准区", "alignment");
    if (offset < kBannerStart) return Say(lang, "设置区", "options");
    return Say(lang, "机型文字区", "banner");
}

// Named fields win. A multi-byte one adds the byte's index within the field, and a record one adds
// its channel. Other bytes are named by region, with fixed and tail bytes given by image offset
// and the rest by offset within their part.
std::string ByteName(const Key& key, int offset, Language lang) {
    const std::string byte = Say(lang, " 字节 ", " byte ");
    // Named bytes first.
    for (const Field& f : Fields()) {
        if (f.value || f.setting) continue;
        const bool fixed = f.area == Area::Image && key.region == Region::Fixed;
        const bool record = f.area == Area::Record && key.region == Region::Record;
        if ((fixed || record) && key.offset >= f.byte && key.offset < f.byte + f.width) {
            std::string name = Say(lang, f.chinese, f.english);
            if (f.width > 1) name += byte + Number(key.offset - f.byte);
            if (record) name = Say(lang, "信道 ", "channel ") + Number(key.index) + " " + name;
            return name;
        }
    }
    switch (key.region) {
    case Region::Fixed: return SectionOf(key.offset, lang) + byte + Number(offset);
    case Region::Record: return Say(lang, "信道 ", "channel ") + Number(key.index) + byte + Number(key.offset);
    case Region::ChannelRest: return Say(lang, "信道区", "channel section") + byte + Number(key.offset);
    case Region::SignallingHead: {
        // Indexed by key.offset, which LayoutOf keeps below the head size.
        static constexpr const char* kNames[2][3] = {{"信令区标记", "信令数", "信令区校验和"},
                                                     {"signalling section marker", "signalling entry count",
                                                      "signalling checksum"}};
        return kNames[lang == Language::Chinese ? 0 : 1][key.offset];
    }
    case Region::SignallingEntry: return Say(lang, "信令 ", "signalling entry ") + Number(key.index) + byte + Number(key.offset);
    case Region::SignallingRest: return Say(lang, "信令区", "signalling section") + byte + Number(key.offset);
    case Region::Tail:
        // Every tail byte except the image checksum is reported as fill.
        return offset == kImageChecksumByte ? Say(lang, "整体校验和", "image checksum") : Say(lang, "填充", "fill") + byte + Number(offset);
    }
    return {};
}

// One image with its decoded reading and its byte layout.
struct Side {
    Image image;
    DecodedRadio radio;
    Layout layout;
};

} // namespace

// Both texts are parsed first; when both are invalid the failure names A.
Result<ImageDiff> DiffImages(std::string_view textA, std::string_view textB, Language lang,
                             const std::string& nameA, const std::string& nameB) {
    const auto imageA = Image::FromText(textA), imageB = Image::FromText(textB);
    if (!imageA || !imageB)
        return Fail((!imageA ? nameA : nameB) + Say(lang, " 不是有效的内存数据（应为1024位十六进制数字）",
                                                    " is not a valid memory image (1024 hexadecimal digits)"));
    return DiffImages(*imageA, *imageB, lang, nameA, nameB);
}

ImageDiff DiffImages(const Image& imageA, const Image& imageB, Language lang, const std::string& nameA,
                     const std::string& nameB) {
    ImageDiff diff;
    diff.equal = imageA == imageB;
    // Equal images return with no field or byte lines.
    if (diff.equal) return diff;
    Side a{imageA, DecodeImage(imageA, lang), {}}, b{imageB, DecodeImage(imageB, lang), {}};
    a.layout = LayoutOf(a.image, a.radio.sections);
    b.layout = LayoutOf(b.image, b.radio.sections);

    // Key to bits already reported by a field line; those bits are masked out of the byte list.
    std::map<Key, uint8_t> explained; // bits of a byte that a field line accounts for
    // A field is reported only when all its keys exist on both sides, some masked bit differs and
    // it has a reader or a setting. A key missing on either side drops the whole field.
    auto compareField = [&](const Field& f, Region region, int index) {
        std::vector<std::pair<Key, uint8_t>> bits;
        for (int k = f.byte; k < f.byte + f.width; ++k) bits.push_back({{region, index, k}, f.mask});
        if (f.extraByte >= 0) bits.push_back({{region, index, f.extraByte}, f.extraMask});
        bool differs = false;
        for (const auto& [key, mask] : bits) {
            const auto ia = a.layout.bytes.find(key), ib = b.layout.bytes.find(key);
            if (ia == a.layout.bytes.end() || ib == b.layout.bytes.end()) return;
            differs |= ((ia->second.value ^ ib->second.value) & mask) != 0;
        }
        if (!differs || (!f.value && !f.setting)) return;
        // The channel's record inside the channel section; image fields get an empty span.
        const auto recordOf = [&](const Side& s) -> std::span<const uint8_t> {
            if (region != Region::Record) return {};
            return std::span<const uint8_t>(s.radio.sections.channel)
                .subspan(size_t(kSectionHeadBytes + kChannelRecordBytes * (index - 1)), size_t(kChannelRecordBytes));
        };
        const std::string va = FieldText(f, {a.radio, recordOf(a), index, lang});
        const std::string vb = FieldText(f, {b.radio, recordOf(b), index, lang});
        if (va == vb) return; // the bits differ but read the same: left to the byte list
        std::string line = region == Region::Record ? Say(lang, "信道 ", "channel ") + Number(index) + " " : std::string();
        diff.fields.push_back(line + Say(lang, f.chinese, f.english) + " " + va + " -> " + vb);
        // Only bits under the field's masks count as explained; other changes in the same bytes
        // still reach the byte list.
        for (const auto& [key, mask] : bits) explained[key] |= mask;
    };

    for (const Field& f : Fields())
        if (f.area == Area::Image) compareField(f, Region::Fixed, 0);
    const int shownA = a.radio.channelsShown, shownB = b.radio.channelsShown;
    // Channels in both images are compared field by field only when both radios show them. A
    // channel in one image only gets a single line, with its row text when that image shows it.
    for (int i = 1; i <= std::max(a.layout.records, b.layout.records); ++i) {
        const bool inA = i <= a.layout.records, inB = i <= b.layout.records;
        if (inA && inB) {
            // Channels past the sixteenth are not shown by the radio: their bytes speak for them.
            if (i <= shownA && i <= shownB)
                for (const Field& f : Fields())
                    if (f.area == Area::Record) compareField(f, Region::Record, i);
            continue;
        }
        const Side& holder = inA ? a : b;
        std::string line = Say(lang, "信道 ", "channel ") + Number(i) + Say(lang, " 仅在 ", " only in ") + (inA ? nameA : nameB);
        if (i <= holder.radio.channelsShown) line += ": " + ChannelRowText(holder.radio.grid[size_t(i - 1)]);
        diff.fields.push_back(line);
    }
    // Signalling entries present in both are left to the byte list; only an entry missing from one
    // side gets a line.
    for (int j = 1; j <= std::max(a.layout.entries, b.layout.entries); ++j)
        if ((j <= a.layout.entries) != (j <= b.layout.entries))
            diff.fields.push_back(Say(lang, "信令 ", "signalling entry ") + Number(j) + Say(lang, " 仅在 ", " only in ") +
                                  (j <= a.layout.entries ? nameA : nameB));

    // Keys absent from B were already reported as only-in lines. For 0x35 against 0x3A with 0x0C
    // explained, the left bits are 0x03 and the byte is listed with both full values.
    for (const auto& [key, la] : a.layout.bytes) {
        const auto ib = b.layout.bytes.find(key);
        if (ib == b.layout.bytes.end()) continue;
        const Located& lb = ib->second;
        const auto e = explained.find(key);
        const uint8_t left = uint8_t((la.value ^ lb.value) & ~(e == explained.end() ? 0 : e->second));
        if (left == 0) continue;
        diff.bytes.push_back({kRadioBaseAddress + la.offset, kRadioBaseAddress + lb.offset, ByteName(key, la.offset, lang),
                              la.value, lb.value});
    }
    // Map order follows regions, so the list is re-sorted by A's address; stable keeps map order
    // on ties.
    std::stable_sort(diff.bytes.begin(), diff.bytes.end(),
                     [](const ByteDifference& x, const ByteDifference& y) { return x.addressA < y.addressA; });
    return diff;
}

// Field lines first, then the heading only when bytes remain. A byte whose address differs between
// the images shows both, as 0x1A0/0x1B0.
std::string ImageDiffText(const ImageDiff& diff, Language lang) {
    std::string out;
    for (const auto& line : diff.fields) out += line + "\n";
    if (!diff.bytes.empty()) out += Say(lang, "其它字节：\n", "other bytes:\n");
    for (const ByteDifference& d : diff.bytes) {
        char address[32];
        if (d.addressA == d.addressB) std::snprintf(address, sizeof address, "0x%03X", d.addressA);
        else std::snprintf(address, sizeof address, "0x%03X/0x%03X", d.addressA, d.addressB);
        out += std::string(address) + " " + d.where + ": " + ByteHex(d.a) + " -> " + ByteHex(d.b) + "\n";
    }
    return out;
}

} // namespace zr
