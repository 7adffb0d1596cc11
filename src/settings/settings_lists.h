// The radio-wide choice lists and the seven trims: their entries, ranges and start-up values.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zr {

// Microphone gain, system deviation: the same texts in both languages (spaces are part of them).
const std::vector<std::string>& MicGainEntries();  // "-3db", " 0db", "+3db", "+6db"
const std::vector<std::string>& SysDevEntries();   // "2.5Khz", "  5KHz"
// CTCSS deviation in Hz; which three the list offers depends on the system deviation.
const std::vector<std::string>& PlDevEntries(int sysDevIndex);

constexpr int kTotMaxSeconds = 255; // TOT list: entry 0 off, entry k = k seconds

// A trim is a pick-only list of "0" ... maximum beside a scroll bar over the same range.
struct TrimSpec {
    const char* combo;  // control names
    const char* scroll;
    int maximum;
    int largeChange;
};
enum class Trim { LowPower, MiddlePower, HighPower, Squelch, MaxVolume, DevAdj, Oscillator };
constexpr std::array<TrimSpec, 7> kTrims{{
    {"Power0", "PowerHScroll0", 127, 15},
    {"Power1", "PowerHScroll1", 127, 15},
    {"Power2", "PowerHScroll2", 127, 15},
    {"SquelchCombo", "SquelchHScroll", 15, 3},
    {"MaxVol", "MaxVolHScroll", 245, 30},
    {"DevAdj", "DevAdjHScroll", 31, 4},
    {"Oscillator", "OscHScroll", 127, 16},
}};
constexpr const TrimSpec& TrimOf(Trim t) { return kTrims[size_t(t)]; }

// Values the window is laid out with before the first decode overwrites them.
constexpr std::array<int, 3> kDesignedPowerTrims{30, 60, 90};
struct StartAdjustments {
    int squelch = 4, maxVol = 245, micGain = 1, sysDev = 1, plDev = 1, devAdj = 9, oscillator = 88;
};
constexpr StartAdjustments kStartAdjustments{};

} // namespace zr
