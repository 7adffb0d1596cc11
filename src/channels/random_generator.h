// The rules of the random channel generator (the window `Dialog`): the start frequency box, random and
// increasing frequencies, the nine tone modes and the attributes every channel receives. The window only
// shows these values and writes them into the channel grid.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "channels/frequency_entry.h"
#include "image/tones.h"

namespace zr {

// Uniform numbers 0 <= r < 1. Production draws from a generator seeded by the clock; tests fix the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    // Takes fresh entropy from the clock (the generator does so before each channel of some fills).
    virtual void reseed() = 0;
};

class ClockRandomSource final : public RandomSource {
public:
    ClockRandomSource();
    double next() override;
    // Mixes the clock into the running state: sixteen reseeds within one clock tick still give sixteen
    // different draws, where restarting from the clock value would repeat one draw sixteen times.
    void reseed() override;

private:
    std::mt19937_64 engine_;
};

constexpr int kGeneratedChannels = 16;
using ChannelTexts = std::array<std::string, kGeneratedChannels>; // channel 1 first

// The start frequency box: its text when the window opens, the keys it takes, and what it holds after
// losing the focus. Empty or not a number (".", "4.1.0") gives "410.02500"; below 300 MHz the value is
// held to 136-180, from 300 on to 330-468; the result has three integer digits and five decimals.
constexpr const char* kInitialStartText = "410.0250";
constexpr const char* kDefaultStartText = "410.02500";
// The box takes the keys the grid's frequency editor takes.
inline bool AcceptStartKey(char32_t c) { return AcceptFrequencyKey(c); }
std::string NormaliseStartFrequency(std::string_view text);

// The step list (MHz); the box is editable, so any text may stand there.
const std::vector<std::string>& StepTexts();

// The leading number of a text in hertz, as a dealer's typed "0.0250" or "410.025" means it: spaces,
// a sign, digits and one point; 0 when there is no number. Six decimals, further ones rounded.
int64_t LeadingHz(std::string_view text);

// Frequencies of channels 1-16 (receive and transmit cells). Each lies in [start, start + 29 MHz): the
// start, a random whole number of MHz 0-28 and a random multiple of the step below 1 MHz; the source is
// reseeded before each channel. nullopt for a step of 0 or a step that is not a number: nothing is
// written then. Every frequency is held inside the band of the start (136-180 MHz below 300 MHz,
// otherwise 330-550 MHz), the bands the grid editor takes, and put on the channel raster as the grid
// editor puts a typed value (410.0333 -> 410.03125), so that each encodes to what it shows.
std::optional<ChannelTexts> RandomFrequencies(std::string_view startText, std::string_view stepText,
                                              RandomSource& random);
// Channel i gets start + (i - 1) * step (a step that is not a number counts as 0), held to the same band.
ChannelTexts IncreasingFrequencies(std::string_view startText, std::string_view stepText);

// The nine tone modes, in list order.
enum class ToneMode {
    AllNone,       // every channel without a tone
    AllCustom,     // every channel the tone picked in the window
    All670,        // every channel 67.0
    AllD023N,      // every channel D023N
    Increase670,   // channel i: tone list entry i (67.0 ... 110.9)
    IncreaseD023N, // channel i: entry 50 + i (D051N ... D134N)
    RandomCtcss,   // entries 1-41, reseeded per channel (254.1 is never drawn)
    RandomDqt,     // entries 43-249 (D754I is never drawn)
    RandomMixed,   // entries 1-249
};
constexpr int kToneModes = 9;
std::vector<std::string> ToneModeTexts(Language lang);
// The mode whose list text this is, in the given interface language.
std::optional<ToneMode> ToneModeOf(std::string_view text, Language lang);

// The tone of channel 1-16 under a mode; `customTone` is the tone picker's text.
std::string ChannelTone(ToneMode mode, int channel, std::string_view customTone, Language lang,
                        RandomSource& random);

// What every channel receives besides its frequencies.
struct AttributeChoice {
    ToneMode mode = ToneMode::AllNone;
    std::string customTone, power, rxSignal, txSignal;
};
struct ChannelAttributes {
    std::string tone; // receive and transmit tone alike
    std::string power, rxSignal, txSignal;
    bool operator==(const ChannelAttributes&) const = default;
};
std::array<ChannelAttributes, kGeneratedChannels> FillChannelAttributes(const AttributeChoice& choice, Language lang,
                                                                        RandomSource& random);

// Random DEC/ENC: a random CTCSS tone (entries 1-41) per channel, reseeded per channel.
ChannelTexts RandomCtcssTones(Language lang, RandomSource& random);

// The window's own texts.
enum class DialogTextId {
    Window, Label1, Label2, Label3, Label4, Label5, Label6, RondomFrequ, OKButton, RondomDQT, CancelButton, Count
};
std::string DialogText(DialogTextId id, Language lang);
// Entries of the signalling lists: none, "01", "02", "03".
std::vector<std::string> SignallingChoices(Language lang);

} // namespace zr
