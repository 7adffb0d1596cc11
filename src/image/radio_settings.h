// The radio-wide settings and trims as the controls hold them: list entries and numbers.
#pragma once

#include <array>

namespace zr {

enum class Setting {
    LowPower, MiddlePower, HighPower, Squelch, MaxVolume, DevAdj, Oscillator, SysDev, PlDev, MicGain,
    Tot, KeyTones, Lights, LowBattery, Vox, PowerSave,
};

struct RadioSettings {
    int devAdj = 0;          // 0-31
    int oscillator = 0;      // 0-127
    int sysDev = 1;          // 0 "2.5Khz", 1 "5KHz"
    int plDev = 1;           // 0-2
    int micGain = 0;         // 0-3
    int maxVol = 0;          // 0-245
    std::array<int, 3> power{}; // 0-127: low, middle, high
    int squelch = 0;         // 0-15
    int tot = 0;             // 0 off, else seconds
    bool tones = true;       // key tones on
    bool lights = true;
    bool lowBattery = true;  // low-battery alert on
    int vox = 0;             // list entry: 0 off, 1 on (from channel 1's record)
    int powerSave = 0;       // 0 off, 1-3 (from channel 1's record)
};

} // namespace zr
