// The generator's rules with a fixed random source: start box, frequencies, tone modes, attributes.
#include "channels/random_generator.h"

#include <cmath>
#include <deque>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "channels/channel_table.h"
#include "image/frequency.h"

namespace zr {
namespace {

// Hands out the scripted draws in order, then the last one again; counts the reseeds.
class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(std::deque<double> draws) : draws_(std::move(draws)) {}
    double next() override {
        ++drawn;
        // An empty script gives 0.0 rather than failing.
        if (draws_.size() > 1) {
            const double r = draws_.front();
            draws_.pop_front();
            return r;
        }
        return draws_.empty() ? 0.0 : draws_.front();
    }
    void reseed() override { ++reseeds; }
    int drawn = 0, reseeds = 0;

private:
    std::deque<double> draws_;
};

// This is the largest double below 1.0, the highest a draw in [0, 1) can be, used to reach the top
// of every range.
const double kAlmostOne = std::nextafter(1.0, 0.0);

TEST(StartFrequency, LosingTheFocusHoldsTheBoxToTheGeneratorsOwnBands) {
    // The cases mark the start bands as 136-180 and 330-468 MHz. 250 and 299.9 become 180, 320
    // becomes 330, and 500 becomes 468. Text that is not a number, including one with a second
    // point or a minus sign, gives the default. Only five-decimal rounding applies, as 150.123456
    // shows.
    const std::pair<const char*, const char*> cases[] = {
        {"", "410.02500"},          {"250", "180.00000"},       {"320", "330.00000"},
        {"500", "468.00000"},       {"435", "435.00000"},       {"100", "136.00000"},
        {"410.0250", "410.02500"},  {"180.00001", "180.00000"}, {"299.9", "180.00000"},
        {"468", "468.00000"},       {"136", "136.00000"},       {"330", "330.00000"},
        {"150.123456", "150.12346"}, {" 145.5 ", "145.50000"},
        // not a number at all: the window's default
        {".", "410.02500"},         {"4.1.0", "410.02500"},     {"-5", "410.02500"},
    };
    for (auto [typed, settled] : cases) EXPECT_EQ(NormaliseStartFrequency(typed), settled) << '"' << typed << '"';
}

TEST(StartFrequency, TakesDigitsPointAndBackspaceOnly) {
    for (char32_t c : {U'0', U'9', U'.', char32_t(8)}) EXPECT_TRUE(AcceptStartKey(c)) << int(c);
    for (char32_t c : {U'a', U'-', U',', U' ', U'中'}) EXPECT_FALSE(AcceptStartKey(c)) << int(c);
}

TEST(IncreasingFrequencies, StepsUpFromTheStartInBothCells) {
    const ChannelTexts f = IncreasingFrequencies("410.025", "0.1000");
    for (int i = 0; i < kGeneratedChannels; ++i) {
        char want[16];
        // This works in units of 10 Hz: the start is 2500 past 410 MHz and each step adds 10000.
        // So channel 16 is 2500 + 150000 = 152500, giving 411 and .52500.
        std::snprintf(want, sizeof want, "%d.%05d", 410 + (2500 + 10000 * i) / 100000, (2500 + 10000 * i) % 100000);
        EXPECT_EQ(f[size_t(i)], want) << "channel " << i + 1;
    }
    EXPECT_EQ(f.back(), "411.52500");
}

TEST(IncreasingFrequencies, AStepOfZeroOrNoNumberRepeatsTheStart) {
    // Sixteen copies of the start come back here, whereas RandomFrequencies writes nothing for the
    // same steps.
    for (const char* step : {"0", "0.0000", "abc", ""})
        for (const auto& f : IncreasingFrequencies("410.02500", step)) EXPECT_EQ(f, "410.02500") << step;
}

TEST(IncreasingFrequencies, StayInsideTheBandOfTheStart) {
    // Each run is held inside the band of its start, in either direction. 175 + 5 × 1 reaches 180
    // at channel 6 and stays there, 468 + 100 stops at 550, and a step of -1 from 335 stops at
    // 330.
    const ChannelTexts vhf = IncreasingFrequencies("175.00000", "1.0000");
    EXPECT_EQ(vhf[0], "175.00000");
    EXPECT_EQ(vhf[5], "180.00000");
    EXPECT_EQ(vhf[15], "180.00000");
    const ChannelTexts uhf = IncreasingFrequencies("468.00000", "100");
    EXPECT_EQ(uhf[0], "468.00000");
    EXPECT_EQ(uhf[1], "550.00000");
    EXPECT_EQ(uhf[15], "550.00000"); // not 1968.00000
    const ChannelTexts down = IncreasingFrequencies("335.00000", "-1");
    EXPECT_EQ(down[1], "334.00000");
    EXPECT_EQ(down[15], "330.00000");
}

TEST(RandomFrequencies, WholeMegahertzAndAMultipleOfTheStepAboveTheStart) {
    // Per channel: reseed, r1 for the whole MHz, r2 for the steps.
    FixedRandom r({0.0, 0.0, kAlmostOne, kAlmostOne, 0.5, 0.31});
    const auto f = RandomFrequencies("468.00000", "0.0250", r);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[0], "468.00000");
    EXPECT_EQ((*f)[1], "496.97500"); // 28 MHz and 39 steps: the top of the window
    EXPECT_EQ((*f)[2], "482.30000"); // 14 MHz and 12 steps
    EXPECT_EQ(r.reseeds, kGeneratedChannels);
    EXPECT_EQ(r.drawn, 2 * kGeneratedChannels);
}

TEST(RandomFrequencies, AStepOfZeroOrNoNumberWritesNoFrequencies) {
    for (const char* step : {"0", "0.0", "abc", ""}) {
        FixedRandom r({0.5});
        // No value comes back, which is how the dialog leaves both frequency columns untouched.
        EXPECT_FALSE(RandomFrequencies("410.02500", step, r)) << step;
    }
}

TEST(RandomFrequencies, AreHeldInsideTheBandTheGridEditorTakes) {
    FixedRandom r({kAlmostOne});
    // Every channel draws the top of both ranges and is pulled down to the band top of 180.
    const auto f = RandomFrequencies("170.00000", "0.0250", r); // 170 + 28.975 would be 198.975
    ASSERT_TRUE(f);
    for (const auto& cell : *f) EXPECT_EQ(cell, "180.00000");
}

// Whatever the buttons are given, every frequency they write encodes into the field it shows (after
// the encoder's raster rounding), receive and transmit alike.
TEST(GeneratedFrequencies, AlwaysEncodeToWhatTheyShow) {
    // Crosses starts inside, between and beyond the bands and one that is not a number with steps
    // that are off the raster, negative or huge, through both generators and three draws each.
    std::vector<std::string> written;
    for (const char* start : {"136", "150.0125", "180", "330", "410.0250", "468", "250", "1000", "abc"})
        for (const char* step : {"0.0250", "0.00625", "0.0033", "1.0000", "7", "100", "-3", "123456789"}) {
            for (const auto& f : IncreasingFrequencies(start, step)) written.push_back(f);
            for (double draw : {0.0, 0.37, kAlmostOne}) {
                FixedRandom r({draw});
                if (auto f = RandomFrequencies(start, step, r))
                    for (const auto& cell : *f) written.push_back(cell);
            }
        }
    for (const auto& f : written) {
        ASSERT_EQ(f.size(), 9u) << f; // three integer digits and five decimals
        const int64_t shown = *ParseMHz(f);
        // Already what the grid editor makes of it, so a write changes nothing.
        EXPECT_EQ(FormatFrequencyCell(NormaliseFrequency(f)), f);
        for (FreqKind kind : {FreqKind::Receive, FreqKind::Transmit}) {
            const auto field = EncodeFrequency(f, kind);
            ASSERT_TRUE(field) << f;
            // Decoding each encoded field must give back the same hertz as the text, so the shown
            // value and the encoded field agree.
            EXPECT_EQ(*DecodeFrequencyHz(*field, kind), shown) << f;
        }
    }
    // Off the raster: the third decimal picks it, as in the grid editor.
    const ChannelTexts up = IncreasingFrequencies("410.0333", "0.02");
    EXPECT_EQ(up[0], "410.03125");
    EXPECT_EQ(up[1], "410.05625");
    EXPECT_EQ(up[2], "410.07500");
}

TEST(RandomFrequencies, TheClockSourceGivesDifferentChannelsEvenWhenReseededWithinOneTick) {
    // The sixteen channels are reseeded in quick succession yet must still differ. All must lie on
    // 25 kHz steps from 468 up to 496.975, and 10000 further draws must stay in [0, 1).
    ClockRandomSource clock;
    const auto f = RandomFrequencies("468.00000", "0.0250", clock);
    ASSERT_TRUE(f);
    std::set<std::string> distinct;
    for (const auto& cell : *f) {
        const int64_t hz = *ParseMHz(cell);
        EXPECT_GE(hz, 468'000'000);
        EXPECT_LE(hz, 496'975'000);
        EXPECT_EQ((hz - 468'000'000) % 25'000, 0) << cell;
        distinct.insert(cell);
    }
    EXPECT_GT(distinct.size(), 8u);
    for (int i = 0; i < 10000; ++i) {
        const double x = clock.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
}

// One row holds the mode, the channel counted from 1, the single scripted draw, the expected tone
// and whether the source must be reseeded.
struct ToneCase {
    ToneMode mode;
    int channel;
    double draw;
    const char* tone;
    bool reseeded;
};

TEST(ToneModes, GiveEachChannelItsTone) {
    // The increasing modes depend only on the channel: Increase670 runs from 67.0 to 110.9 and
    // IncreaseD023N from D051N to D134N. Only RandomCtcss reseeds. The top draw stops one entry
    // short of each list's end. In RandomMixed the DCS codes follow the CTCSS tones, so 41.5/249
    // picks 254.1 and 42.5/249 picks D023N.
    const ToneCase cases[] = {
        {ToneMode::AllNone, 1, 0, "无", false},
        {ToneMode::AllCustom, 7, 0, "D047N", false},
        {ToneMode::All670, 16, 0, "67.0", false},
        {ToneMode::AllD023N, 3, 0, "D023N", false},
        {ToneMode::Increase670, 1, 0, "67.0", false},
        {ToneMode::Increase670, 16, 0, "110.9", false},
        {ToneMode::IncreaseD023N, 1, 0, "D051N", false},
        {ToneMode::IncreaseD023N, 16, 0, "D134N", false},
        {ToneMode::RandomCtcss, 1, 0, "67.0", true},
        {ToneMode::RandomCtcss, 1, kAlmostOne, "250.3", true}, // 254.1 is never drawn
        {ToneMode::RandomDqt, 1, 0, "D023N", false},
        {ToneMode::RandomDqt, 1, kAlmostOne, "D743I", false}, // D754I is never drawn
        {ToneMode::RandomMixed, 1, 0, "67.0", false},
        {ToneMode::RandomMixed, 1, 41.5 / 249, "254.1", false},
        {ToneMode::RandomMixed, 1, 42.5 / 249, "D023N", false},
        {ToneMode::RandomMixed, 1, kAlmostOne, "D743I", false},
    };
    for (const ToneCase& c : cases) {
        FixedRandom r({c.draw});
        EXPECT_EQ(ChannelTone(c.mode, c.channel, "D047N", Language::Chinese, r), c.tone)
            << "mode " << int(c.mode) << " channel " << c.channel;
        EXPECT_EQ(r.reseeds, c.reseeded ? 1 : 0) << "mode " << int(c.mode);
    }
    FixedRandom r({0});
    // AllNone ignores the custom tone and gives the no-tone word of the language.
    EXPECT_EQ(ChannelTone(ToneMode::AllNone, 1, "", Language::English, r), "None");
}

TEST(ToneModes, ASourceOutsideItsRangeStillDrawsAListEntry) {
    // Each of these lies outside [0, 1), yet the result must still be a list entry and never the
    // no-tone word.
    for (double wild : {1.0, 2.5, -0.5, std::nan("")}) {
        FixedRandom r({wild});
        const std::string t = ChannelTone(ToneMode::RandomMixed, 1, "", Language::Chinese, r);
        EXPECT_THAT(ToneList(Language::Chinese), ::testing::Contains(t)) << wild;
        EXPECT_NE(t, "无");
    }
}

TEST(ToneModes, ListTextsInBothLanguagesNameTheirMode) {
    const auto zh = ToneModeTexts(Language::Chinese);
    const auto en = ToneModeTexts(Language::English);
    ASSERT_EQ(zh.size(), size_t(kToneModes));
    ASSERT_EQ(en.size(), size_t(kToneModes));
    EXPECT_EQ(zh[5], "D023顺序弟增");
    EXPECT_EQ(en[8], "Random CTCSS+DQT");
    for (int k = 0; k < kToneModes; ++k) {
        // ToneModeOf maps each text back to its mode only within its own language, so an English
        // text looked up as Chinese finds nothing.
        EXPECT_EQ(ToneModeOf(zh[size_t(k)], Language::Chinese), ToneMode(k));
        EXPECT_EQ(ToneModeOf(en[size_t(k)], Language::English), ToneMode(k));
    }
    EXPECT_FALSE(ToneModeOf("All None", Language::Chinese));
}

TEST(FillChannelAttributes, EveryChannelGetsTheChosenPowerSignallingAndItsTone) {
    AttributeChoice choice;
    choice.mode = ToneMode::Increase670;
    choice.power = "中功率";
    choice.rxSignal = "02";
    choice.txSignal = "无";
    FixedRandom r({0});
    // Power and signalling are copied to all sixteen rows, and Increase670 steps the tone per row
    // without drawing at all.
    const auto rows = FillChannelAttributes(choice, Language::Chinese, r);
    EXPECT_EQ(rows[0], (ChannelAttributes{"67.0", "中功率", "02", "无"}));
    EXPECT_EQ(rows[1].tone, "69.3");
    EXPECT_EQ(rows[15], (ChannelAttributes{"110.9", "中功率", "02", "无"}));
    EXPECT_EQ(r.drawn, 0);

    // The increment starts again at channel 1 on every run; random modes draw channel by channel.
    EXPECT_EQ(FillChannelAttributes(choice, Language::Chinese, r)[0].tone, "67.0");
    choice.mode = ToneMode::RandomDqt;
    // RandomDqt draws exactly once per channel: 0, the top, 0, and then 0 repeated for the rest.
    FixedRandom draws({0.0, kAlmostOne, 0.0});
    const auto random = FillChannelAttributes(choice, Language::English, draws);
    EXPECT_EQ(random[0].tone, "D023N");
    EXPECT_EQ(random[1].tone, "D743I");
    EXPECT_EQ(random[2].tone, "D023N");
    EXPECT_EQ(draws.drawn, kGeneratedChannels);
}

TEST(RandomCtcssTones, DrawsCtcssOnlyAndReseedsPerChannel) {
    // 0.5 picks entry 21, 131.8, and every channel reseeds.
    FixedRandom r({0.0, kAlmostOne, 0.5});
    const ChannelTexts tones = RandomCtcssTones(Language::Chinese, r);
    EXPECT_EQ(tones[0], "67.0");
    EXPECT_EQ(tones[1], "250.3");
    EXPECT_EQ(tones[2], "131.8"); // entry 21
    EXPECT_EQ(r.reseeds, kGeneratedChannels);
}

TEST(DialogTexts, BothLanguages) {
    EXPECT_EQ(DialogText(DialogTextId::Window, Language::Chinese), "批量编辑信道");
    EXPECT_EQ(DialogText(DialogTextId::Window, Language::English), "Batch editing channel");
    EXPECT_EQ(DialogText(DialogTextId::Label6, Language::Chinese), "信道间隔(MHz)：");
    EXPECT_EQ(DialogText(DialogTextId::RondomDQT, Language::English), "Random DEC/ENC");
    // SignallingChoices starts with the no-tone word of the language, while StepTexts takes no
    // language.
    EXPECT_EQ(SignallingChoices(Language::English), (std::vector<std::string>{"None", "01", "02", "03"}));
    EXPECT_EQ(StepTexts().front(), "0.0250");
    EXPECT_EQ(StepTexts().back(), "1.0000");
}

TEST(ChannelTableLanguage, ListTextsFollowTheLanguageAndNothingElseChanges) {
    ChannelTable t;
    const char* row[] = {"410.02500", "", "无", "D023N", "高功率", "无", "01"};
    for (int c = 1; c <= 7; ++c) t.setText(2, c, row[c - 1]);
    t.setText(3, 5, "低功率");
    // Only list words such as the no-tone word and power names change. Frequencies, codes,
    // signalling numbers and empty cells stay, and translating back restores the row exactly.
    t.translateTexts(Language::English);
    const char* english[] = {"410.02500", "", "None", "D023N", "High", "None", "01"};
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(t.text(2, c), english[c - 1]) << c;
    EXPECT_EQ(t.text(3, 5), "Low");
    EXPECT_EQ(t.text(3, 3), "");
    t.translateTexts(Language::Chinese);
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(t.text(2, c), row[c - 1]) << c;
}

} // namespace
} // namespace zr
