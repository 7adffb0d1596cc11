/*
 * Converts a channel row's stored tone, power and signalling values to their grid texts and back.
 * A tone code is looked up first among that side's CTCSS codes, and otherwise it is read as octal
 * DQT digits. The flag byte holds each side's type and polarity separately, so DecodeTone needs
 * both the code and the flags. The reverse direction uses ToneTextToCode once per side and one
 * ToneTypesToFlags call. Power takes the upper two bits of a nibble.
 */
#include "image/tones.h"

#include "image/hex.h"

#include <array>
#include <iterator>

namespace zr {

// Each lookup compares a code with one column only, and FreqKind chooses which.
const CtcssEntry kCtcssTones[42] = {
    {"67.0", 0x1CF7, 0x09A8},  {"69.3", 0x1C01, 0x0956},  {"71.9", 0x1AFE, 0x08FF},  {"74.4", 0x1A15, 0x08B2},
    {"77.0", 0x1934, 0x0867},  {"79.7", 0x1859, 0x081E},  {"82.5", 0x1786, 0x07D7},  {"85.4", 0x16B9, 0x0793},
    {"88.5", 0x15EE, 0x074F},  {"91.5", 0x1536, 0x0712},  {"94.8", 0x1479, 0x06D3},  {"97.4", 0x13ED, 0x06A4},
    {"100.0", 0x1368, 0x0678}, {"103.5", 0x12C0, 0x0640}, {"107.2", 0x121A, 0x0609}, {"110.9", 0x1180, 0x05D5},
    {"114.8", 0x10E8, 0x05A3}, {"118.8", 0x1056, 0x0572}, {"123.0", 0x0FC7, 0x0542}, {"127.3", 0x0F3F, 0x0515},
    {"131.8", 0x0EB9, 0x04E8}, {"136.5", 0x0E38, 0x04BD}, {"141.3", 0x0DBC, 0x0494}, {"146.2", 0x0D46, 0x046D},
    {"151.4", 0x0CD1, 0x0446}, {"156.7", 0x0C62, 0x0421}, {"162.2", 0x0BF7, 0x03FD}, {"167.9", 0x0B8F, 0x03DA},
    {"173.8", 0x0B2A, 0x03B9}, {"179.9", 0x0ACA, 0x0399}, {"186.2", 0x0A6C, 0x0379}, {"192.8", 0x0A11, 0x035B},
    {"203.5", 0x0989, 0x032E}, {"206.5", 0x0966, 0x0322}, {"210.7", 0x0936, 0x0312}, {"218.1", 0x08E6, 0x02F7},
    {"225.7", 0x0899, 0x02DE}, {"229.1", 0x0878, 0x02D3}, {"233.6", 0x084F, 0x02C5}, {"241.8", 0x0807, 0x02AD},
    {"250.3", 0x07C1, 0x0296}, {"254.1", 0x07A3, 0x028C},
};

const char* const kDqtCodes[104] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073",
    "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162",
    "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255",
    "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455",
    "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624",
    "627", "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754",
};

namespace {
constexpr const char* kNoneChinese = "无";
constexpr const char* kNoneEnglish = "None";
// Row 0 is Chinese and row 1 is English; both are indexed by power index.
constexpr const char* kPowerTexts[2][3] = {{"高功率", "中功率", "低功率"}, {"High", "Middle", "Low"}};

} // namespace

std::string NoneText(Language lang) { return lang == Language::Chinese ? kNoneChinese : kNoneEnglish; }

// An empty grid cell counts as none, so it gives code 0 and sets no type bits.
bool IsNoneText(std::string_view text) { return text.empty() || text == kNoneChinese || text == kNoneEnglish; }

// Both lists are built once, on the first call, and the returned reference stays valid for the
// rest of the program; the two lists differ only in item 0.
const std::vector<std::string>& ToneList(Language lang) {
    static const auto build = [](Language l) {
        std::vector<std::string> list{NoneText(l)};
        for (const auto& t : kCtcssTones) list.emplace_back(t.text);
        for (const char* suffix : {"N", "I"})
            for (const char* code : kDqtCodes) list.push_back(std::string("D") + code + suffix);
        return list;
    };
    static const std::vector<std::string> chinese = build(Language::Chinese);
    static const std::vector<std::string> english = build(Language::English);
    return lang == Language::Chinese ? chinese : english;
}

// A CTCSS match on the requested side wins over the octal reading, which is why DcsCodeStorable
// refuses DQT values equal to a CTCSS code.
std::string ToneCodeToText(uint16_t code, FreqKind kind, Language lang) {
    for (const auto& t : kCtcssTones)
        if ((kind == FreqKind::Receive ? t.receiveCode : t.transmitCode) == code) return t.text;
    // Codes of 0x1000 and above need five or more octal digits, so they read as none.
    if (code >> 12) return NoneText(lang);
    std::string octal;
    // 19 gives "3", then "23", and the padding makes it "023"; 5 gives "05"; 0 gives "00".
    for (unsigned v = code; v; v /= 8) octal.insert(octal.begin(), char('0' + v % 8));
    if (octal.empty()) octal = "0";
    if (octal.size() < 3) octal.insert(octal.begin(), '0'); // one "0" only, as the radio's texts are
    return octal;
}

uint16_t ToneTextToCode(std::string_view text, FreqKind kind) {
    // Every CTCSS text starts with a digit: a DQT or none text skips the table (and its 42 strlen calls).
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        static const auto texts = [] {
            std::array<std::string_view, std::size(kCtcssTones)> t;
            for (size_t i = 0; i < t.size(); ++i) t[i] = kCtcssTones[i].text;
            return t;
        }();
        for (size_t i = 0; i < texts.size(); ++i)
            if (text == texts[i])
                return uint16_t(kind == FreqKind::Receive ? kCtcssTones[i].receiveCode : kCtcssTones[i].transmitCode);
    }
    // The last character is taken as the polarity and the rest after 'D' is read as octal: "D023N"
    // accumulates 0, 2, 19. Any digit 8 or 9 gives 0.
    if (!text.empty() && text[0] == 'D' && text.size() >= 2) {
        unsigned v = 0;
        for (char c : text.substr(1, text.size() - 2)) {
            if (c < '0' || c > '7') return 0;
            v = v * 8 + unsigned(c - '0');
            if (v > 0xFFFF) return 0; // would not fit the two bytes
        }
        return uint16_t(v);
    }
    // None texts, and numbers that are not in the table, give 0.
    return 0;
}

// For example, 1955 (octal 3643) equals receive code 0x07A3, so it is refused on the receive side
// only; no transmit code has that value.
Result<void> DcsCodeStorable(unsigned value, FreqKind side, Language lang) {
    const bool chinese = lang == Language::Chinese;
    if (value > 07777) return Fail(chinese ? "无法存储：对讲机的数字亚音最大为 7777" : "cannot be stored: the radio's DCS codes go up to 7777");
    for (const auto& t : kCtcssTones)
        if ((side == FreqKind::Receive ? t.receiveCode : t.transmitCode) == value) {
            const std::string tone = t.text;
            if (chinese)
                return Fail(std::string(side == FreqKind::Receive ? "无法存储：在接收侧" : "无法存储：在发射侧") +
                            "其代码与模拟亚音 " + tone + " 相同，读回即为 " + tone);
            return Fail(std::string("cannot be stored: on the ") + (side == FreqKind::Receive ? "receive" : "transmit") +
                        " side its code is that of the CTCSS tone " + tone + ", and it reads back as " + tone);
        }
    return Ok();
}

// The DQT bit wins over the CTCSS bit, and the polarity bit counts only together with the DQT bit:
// 0x65 gives "11", with its 0x20 ignored.
std::string ToneFlagsToTypes(uint8_t flags) {
    std::string out(2, '0');
    if (flags & 0x08) out[0] = (flags & 0x20) ? 'I' : 'N';
    else if (flags & 0x04) out[0] = '1';
    if (flags & 0x02) out[1] = (flags & 0x10) ? 'I' : 'N';
    else if (flags & 0x01) out[1] = '1';
    return out;
}

uint8_t ToneTypesToFlags(std::string_view rxText, std::string_view txText) {
    // 0x40 is set in every result and ToneFlagsToTypes ignores it; no bit of an earlier flag byte
    // is carried over.
    uint8_t flags = 0x40;
    // An empty cell means no tone, like the none entry: a CTCSS type with a zero code is not a tone.
    auto side = [&](std::string_view text, uint8_t invBit, uint8_t dqtBit, uint8_t ctcssBit) {
        if (IsNoneText(text)) return;
        // Any other non-none text sets the CTCSS bit: ("D023I", "88.5") gives 0x69, which reads
        // back as "I1".
        const bool dqt = text[0] == 'D';
        if (dqt) flags |= dqtBit;
        else flags |= ctcssBit;
        // Polarity from the last character: the same as the fifth for every list entry, and right for a
        // short typed code ("D23I") or a code shown in fewer digits ("D01I"), which the fifth is not.
        if (dqt && text.back() == 'I') flags |= invBit;
    };
    side(rxText, 0x20, 0x08, 0x04);
    side(txText, 0x10, 0x02, 0x01);
    return flags;
}

// Code 19 with receive type 'N' gives "023" and then "D023N"; type '1' returns the CTCSS lookup
// unchanged.
std::string DecodeTone(uint16_t code, uint8_t flags, FreqKind side, Language lang) {
    const char type = ToneFlagsToTypes(flags)[side == FreqKind::Receive ? 0 : 1];
    if (type == '0') return NoneText(lang);
    const std::string text = ToneCodeToText(code, side, lang);
    if (type == '1') return text;
    return "D" + text + type;
}

std::string PowerText(int index, Language lang) {
    // Any index outside 0-2 gives an empty text.
    if (index < 0 || index > 2) return {};
    return kPowerTexts[lang == Language::Chinese ? 0 : 1][index];
}

// Either language works: "Low" and "低功率" both give 2.
std::optional<int> PowerIndex(std::string_view text) {
    for (int lang = 0; lang < 2; ++lang)
        for (int i = 0; i < 3; ++i)
            if (text == kPowerTexts[lang][i]) return i;
    return std::nullopt;
}

std::string DecodePower(int highNibble, Language lang) {
    // Nibble 0xB is 1011, so bits 3-2 are 10, which means middle.
    switch ((highNibble >> 2) & 3) {
    case 3: return PowerText(0, lang);
    case 2: return PowerText(1, lang);
    case 1: return PowerText(2, lang);
    default: return {};
    }
}

int EncodePower(int highNibble, std::string_view powerText) {
    static constexpr int kBits[3] = {3, 2, 1};
    const auto index = PowerIndex(powerText);
    // An unknown text writes high; EncodePower(0x6, "High") is (3 << 2) | 2 = 0xE.
    return ((index ? kBits[*index] : 3) << 2) | (highNibble & 3);
}

std::string DecodeSignallingNumber(uint8_t value, Language lang) {
    if (value == 0) return NoneText(lang);
    std::string text = std::to_string(value);
    // 7 gives "07", while 123 stays "123".
    if (text.size() < 2) text.insert(text.begin(), '0');
    return text;
}

std::optional<uint8_t> EncodeSignallingNumber(std::string_view text) {
    if (IsNoneText(text)) return uint8_t{0};
    unsigned v = 0;
    // Parsing stops at the first non-digit: "12a" gives 12 and "abc" gives 0, while "300" fails at
    // its third digit.
    for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + unsigned(text[i] - '0');
        if (v > 255) return std::nullopt;
    }
    return uint8_t(v);
}

} // namespace zr
