/*
 * Implements the generator's rules as plain functions over text: the start and step boxes are read
 * into hertz by LeadingHz, frequencies are built in hertz, held to the band of the start and
 * turned into grid cells, and tones are picked from the shared tone list by position. Every
 * function that draws takes the RandomSource from its caller, so the window can pass a
 * clock-seeded one and tests a fixed one. Two tables give the tone mode and window texts in both
 * languages, and a compile-time check keeps each row at its enum's index so lookups can index
 * directly.
 */
#include "channels/random_generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "image/frequency.h"

namespace zr {

namespace {

constexpr int64_t kMHz = 1'000'000;
// LeadingHz caps the whole part here, so 1e9 MHz times kMHz is 1e15 Hz, well inside int64_t,
// however many digits are typed.
constexpr int64_t kHugeMHz = 1'000'000'000; // further digits change nothing any band test looks at

// Only used as a seed, so the tick unit of the clock does not matter.
uint64_t ClockTicks() {
    return uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// floor(n * r) held to 0 .. n-1, whatever the source hands out.
int Draw(int n, RandomSource& random) {
    // Example: n = 29, r = 0.5 gives floor(14.5) = 14; r = 0.9999 gives 28; an r of 1.0 would give
    // 29 and is held to 28.
    const double r = random.next();
    const double scaled = std::floor(double(n) * r);
    // Any comparison with NaN is false, so the negated test sends NaN as well as negatives to 0.
    if (!(scaled >= 0)) return 0; // also NaN
    return scaled >= n ? n - 1 : int(scaled);
}

// The grid editor's band of the start frequency.
int64_t HoldToBand(int64_t hz, int64_t startHz) {
    // The band comes from the start, not from hz, so a value that ran past the start's band is
    // pulled back to that band's edge.
    const ChannelBand& band = BandOfMHz(startHz / kMHz);
    return std::clamp(hz, band.lowMHz * kMHz, band.highMHz * kMHz);
}

std::string FrequencyCell(int64_t hz) { return FormatMHz(hz, 5); }

// A generated frequency as the grid's own editor would have made it from the same value, so that the
// grid shows what a write gives the radio.
std::string GridFrequencyCell(int64_t hz) { return FormatFrequencyCell(NormaliseFrequency(FormatMHz(hz, 6))); }

// Trims spaces, then allows only digits and at most one point with at least one digit: " 410 "
// passes, ".", "4.1.0" and "-410" fail.
bool IsPlainNumber(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    int digits = 0, points = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else return false;
    }
    return digits > 0 && points <= 1;
}

struct ToneModeRow {
    ToneMode mode;
    const char* chinese;
    const char* english;
};
constexpr ToneModeRow kToneModeRows[kToneModes] = {
    {ToneMode::AllNone, "无亚音", "All None"},
    {ToneMode::AllCustom, "统一自定义亚音", "All Custom"},
    {ToneMode::All670, "全部67.0", "All 67.0"},
    {ToneMode::AllD023N, "全部D023N", "All D023N"},
    {ToneMode::Increase670, "67.0顺序递增", "67.0 Increase"},
    {ToneMode::IncreaseD023N, "D023顺序弟增", "D023N Increase"},
    {ToneMode::RandomCtcss, "随机模拟亚音", "Random CTCSS"},
    {ToneMode::RandomDqt, "随机数字亚音", "Random DQT"},
    {ToneMode::RandomMixed, "随机数模混合", "Random CTCSS+DQT"},
};

// Tone list positions: 0 none, 1-42 CTCSS, 43-146 DQT normal, 147-250 DQT inverted.
constexpr int kFirstCtcss = 1;
// With 42 CTCSS tones this is 43, the first DQT entry.
constexpr int kFirstDqt = kFirstCtcss + int(std::size(kCtcssTones));

struct DialogTextRow {
    DialogTextId id;
    const char* chinese;
    const char* english;
};
constexpr DialogTextRow kDialogTexts[] = {
    {DialogTextId::Window, "批量编辑信道", "Batch editing channel"},
    {DialogTextId::Label1, "起始频率：", "Initial:"},
    {DialogTextId::Label2, "亚 音 频：", "DEC/ENC:"},
    {DialogTextId::Label3, "发射功率：", "Power:"},
    {DialogTextId::Label4, "接收尾音：", "Rx Signal:"},
    {DialogTextId::Label5, "发射尾音：", "Tx Signal:"},
    {DialogTextId::Label6, "信道间隔(MHz)：", "Step(MHz):"},
    {DialogTextId::RondomFrequ, "随机频率", "Random Frequency"},
    {DialogTextId::OKButton, "递增频率", "Increase Frequency"},
    {DialogTextId::RondomDQT, "随机亚音", "Random DEC/ENC"},
    {DialogTextId::CancelButton, "退出", "Exit"},
};
static_assert(std::size(kDialogTexts) == size_t(DialogTextId::Count), "one text per element of the window");

constexpr bool InIdOrder() {
    for (size_t i = 0; i < std::size(kDialogTexts); ++i)
        if (size_t(kDialogTexts[i].id) != i) return false;
    for (size_t i = 0; i < std::size(kToneModeRows); ++i)
        if (size_t(kToneModeRows[i].mode) != i) return false;
    return true;
}
// DialogText and the tone mode lookups index these tables by enum value, which this check makes
// valid.
static_assert(InIdOrder(), "rows follow their enum order");

} // namespace

ClockRandomSource::ClockRandomSource() : engine_(ClockTicks()) {}

// The top 53 bits times 2^-53 give at most (2^53 - 1) / 2^53, so this source never returns 1.0.
double ClockRandomSource::next() { return double(engine_() >> 11) * 0x1.0p-53; }

// Calling engine_() first advances the state, so the seed differs even when the clock has not
// moved.
void ClockRandomSource::reseed() { engine_.seed(engine_() ^ ClockTicks()); }

// Example: "410.025" gives whole 410 and micro 0*100000 + 2*10000 + 5*1000 = 25000, so 410025000
// Hz; "0.0250" gives 25000. Text after the number is ignored and a text without digits gives 0.
int64_t LeadingHz(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t whole = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) whole = std::min(whole * 10 + (text[i] - '0'), kHugeMHz);
    int64_t micro = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int64_t scale = 100'000;
        for (int n = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++n) {
            if (n < 6) {
                micro += (text[i] - '0') * scale;
                scale /= 10;
            } else if (n == 6 && text[i] >= '5') {
                ++micro;
            }
        }
    }
    const int64_t hz = whole * kMHz + micro;
    return negative ? -hz : hz;
}

// Example: "500" is a plain number, lies in the high band and is held to 468, giving "468.00000".
std::string NormaliseStartFrequency(std::string_view text) {
    // A text that is no number at all cannot say where to start: the window's own default stands.
    if (!IsPlainNumber(text)) return kDefaultStartText;
    int64_t v = LeadingHz(text);
    // The start box's own upper limit in the high band is 468 MHz, lower than the grid's.
    constexpr int kHighestHighStartMHz = 468;
    const ChannelBand& band = BandOfMHz(v / kMHz);
    // The high band is recognised by its lower edge.
    const int highest = band.lowMHz == kHighBand.lowMHz ? kHighestHighStartMHz : band.highMHz;
    v = std::clamp(v, band.lowMHz * kMHz, highest * kMHz);
    return FrequencyCell(v);
}

const std::vector<std::string>& StepTexts() {
    // Built once on first call; callers get a reference that stays valid.
    static const std::vector<std::string> steps{"0.0250", "0.0500", "0.1000", "0.1250", "0.2500", "0.5000", "1.0000"};
    return steps;
}

std::optional<ChannelTexts> RandomFrequencies(std::string_view startText, std::string_view stepText,
                                              RandomSource& random) {
    const int64_t step = LeadingHz(stepText);
    // Parsing the step first means an empty or non-numeric step, which LeadingHz reads as 0,
    // writes nothing.
    if (step == 0) return std::nullopt; // no frequencies; the attributes are still filled
    const int64_t start = LeadingHz(startText);
    ChannelTexts out;
    for (auto& cell : out) {
        // Per channel the order is reseed, whole MHz, then the fraction; a fixed source in tests
        // is consumed in that order.
        random.reseed();
        const int64_t wholeMHz = Draw(29, random);
        const double r2 = random.next();
        // A multiple of the step below 1 MHz: floor(r2 / step), the step in MHz.
        const auto steps = int64_t(std::floor(r2 * double(kMHz) / double(step)));
        // Example: start 410.025 MHz, 3 whole MHz and 0.5 MHz give 413.525 MHz before the band
        // hold and the grid rounding.
        cell = GridFrequencyCell(HoldToBand(start + wholeMHz * kMHz + steps * step, start));
    }
    return out;
}

ChannelTexts IncreasingFrequencies(std::string_view startText, std::string_view stepText) {
    const int64_t start = LeadingHz(startText);
    const int64_t step = LeadingHz(stepText);
    ChannelTexts out;
    int64_t offset = 0;
    // Example: start 410.025 and step 0.025 give 410.025 for channel 1 and 410.400 for channel 16;
    // values past the band's top all sit at its edge.
    for (auto& cell : out) {
        cell = GridFrequencyCell(HoldToBand(start + offset, start));
        offset += step;
    }
    return out;
}

std::vector<std::string> ToneModeTexts(Language lang) {
    std::vector<std::string> texts;
    // Enum order, so a text's index in the list equals its ToneMode value.
    for (const auto& row : kToneModeRows) texts.emplace_back(lang == Language::Chinese ? row.chinese : row.english);
    return texts;
}

std::optional<ToneMode> ToneModeOf(std::string_view text, Language lang) {
    for (const auto& row : kToneModeRows)
        if (text == (lang == Language::Chinese ? row.chinese : row.english)) return row.mode;
    return std::nullopt;
}

std::string ChannelTone(ToneMode mode, int channel, std::string_view customTone, Language lang, RandomSource& random) {
    const auto& list = ToneList(lang);
    switch (mode) {
    case ToneMode::AllNone: return list[0];
    case ToneMode::AllCustom: return std::string(customTone);
    case ToneMode::All670: return list[kFirstCtcss];
    case ToneMode::AllD023N: return list[kFirstDqt];
    // Channel is held to 1-16, so this mode uses entries 1-16 and the next one 51-66.
    case ToneMode::Increase670: return list[size_t(std::clamp(channel, 1, kGeneratedChannels))];
    // Starts eight codes in, at D051N (entry 51), as channel plans made with this mode have it.
    case ToneMode::IncreaseD023N: return list[size_t(50 + std::clamp(channel, 1, kGeneratedChannels))];
    // Only this random mode reseeds here; the DQT and mixed modes go on with the source's current
    // sequence.
    case ToneMode::RandomCtcss:
        random.reseed();
        // Draw(41) gives 0-40, so entries 1-41; below, Draw(207) gives 43-249 and Draw(249) gives
        // 1-249.
        return list[size_t(kFirstCtcss + Draw(41, random))];
    case ToneMode::RandomDqt: return list[size_t(kFirstDqt + Draw(207, random))];
    case ToneMode::RandomMixed: return list[size_t(kFirstCtcss + Draw(249, random))];
    }
    // A value outside the nine modes gets the no-tone entry.
    return list[0];
}

std::array<ChannelAttributes, kGeneratedChannels> FillChannelAttributes(const AttributeChoice& choice, Language lang,
                                                                        RandomSource& random) {
    std::array<ChannelAttributes, kGeneratedChannels> out;
    // Channels are numbered from 1 for ChannelTone and stored at i - 1, and tones are drawn in
    // channel order.
    for (int i = 1; i <= kGeneratedChannels; ++i) {
        ChannelAttributes& a = out[size_t(i - 1)];
        a.tone = ChannelTone(choice.mode, i, choice.customTone, lang, random);
        a.power = choice.power;
        a.rxSignal = choice.rxSignal;
        a.txSignal = choice.txSignal;
    }
    return out;
}

ChannelTexts RandomCtcssTones(Language lang, RandomSource& random) {
    ChannelTexts out;
    for (auto& tone : out) {
        random.reseed();
        // The same draw as the RandomCtcss mode, without touching power or signalling.
        tone = ToneList(lang)[size_t(kFirstCtcss + Draw(41, random))];
    }
    return out;
}

std::string DialogText(DialogTextId id, Language lang) {
    const DialogTextRow& row = kDialogTexts[size_t(id)];
    return lang == Language::Chinese ? row.chinese : row.english;
}

// The first entry is the language's own none text, the others are the same in both languages.
std::vector<std::string> SignallingChoices(Language lang) { return {NoneText(lang), "01", "02", "03"}; }

} // namespace zr
