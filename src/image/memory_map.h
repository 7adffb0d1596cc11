// Where every field of the image sits: its byte offset in the 512-byte image and the bits it owns.
// Decoding, encoding and the image diff all read these; no byte position is written anywhere else.
//
//  identity   0-9 serial (ASCII) | 10 - | 11 version minor | 12 version major | 13-16 - | 17 checksum
//  alignment  42-44 power trims, 7 bits reversed | 53 deviation adjust | 57 oscillator (127 - index)
//             58: . . . S Q Q Q Q   S system deviation (1 = 2.5 kHz), Q squelch | 63 checksum
//  options    67: . P P . . . M M   P PL deviation (01/10/11), M mic gain | 75 high nibble low battery
//             76 lights (FF on) | 78 key tones (FF on) | 80 TOT seconds | 81 max volume
//             88-89 signalling section address (low 12 bits) | 96 checksum
//  record     0 number | 1-3 rx | 4-6 tx (FF FF FF none) | 7-8 rx code | 9-10 tx code | 13 tone flags
//             14: W W . . . V S S   W power (11/10/01), V VOX, S power save | 16 rx signal | 17 tx signal
#pragma once

#include <cstdint>

namespace zr::map {

struct Bits {
    int byte;
    uint8_t mask;
};

constexpr int kSerial = 0, kSerialBytes = 10;
constexpr int kVersionMinor = 11, kVersionMajor = 12;
constexpr Bits kPowerTrim[3] = {{42, 0x7F}, {43, 0x7F}, {44, 0x7F}};
constexpr Bits kDevAdj{53, 0xFF};
constexpr Bits kOscillator{57, 0xFF};
constexpr Bits kSysDev{58, 0x10};
constexpr Bits kSquelch{58, 0x0F};
constexpr Bits kPlDev{67, 0x60};
constexpr Bits kMicGain{67, 0x03};
constexpr Bits kLowBattery{75, 0xF0};
constexpr Bits kLights{76, 0xFF};
constexpr Bits kKeyTones{78, 0xFF};
constexpr Bits kTot{80, 0xFF};
constexpr Bits kMaxVol{81, 0xFF};

// Offsets within an 18-byte channel record.
namespace record {
constexpr int kNumber = 0, kRx = 1, kTx = 4, kToneCodes = 7, kRxCode = 7, kTxCode = 9, kFlags = 13, kPower = 14,
              kRxSignal = 16, kTxSignal = 17;
constexpr uint8_t kRxToneFlags = 0x2C, kTxToneFlags = 0x13;
constexpr uint8_t kPowerBits = 0xC0, kVoxBit = 0x04, kPowerSaveBits = 0x03;
} // namespace record

} // namespace zr::map
