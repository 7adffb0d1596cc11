// The radio-wide settings and trims, stated once: where each sits, how its bits read, the list the
// control offers and how a person reads the value. Decoding, encoding, the image diff, `zrtool show`
// and its JSON all walk this table.
//
//  alignment                                   options
//   42-44  . R R R R R R R  power trims,        67  . P P . . . M M  P PL deviation 01/10/11 = entry 0-2
//          bit order reversed, bit 7 written 0           M mic gain entry 0-3
//   53     D D D D D D D D  deviation 0-31      75  L L L L . . . .  L low battery: 1 on, else off
//   57     O O O O O O O O  oscillator,         76  F F F F F F F F  lights: FF on, else off
//          127 - value                          78  F F F F F F F F  key tones: FF on, else off
//   58     . . . S Q Q Q Q  S 1 = 2.5 kHz,      80  T T T T T T T T  time-out seconds, 0 off
//                           Q squelch 0-15      81  V V V V V V V V  maximum volume 0-245
//  every channel record, read from channel 1
//   14     . . . . . X P P  X VOX, P power save 0-3
//
// A bit the table does not name is never written: encoding reads the byte and changes only these bits.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "image/memory_map.h"
#include "image/radio_settings.h"
#include "image/tones.h"

namespace zr {

enum class SettingCoding {
    Number,    // the bits as an unsigned number; a larger stored value reads as the maximum
    Reversed7, // 7 bits in reverse order (value bit 0 is stored bit 6)
    Inverted,  // maximum - stored value; a stored value above the maximum reads as the maximum
    Choice,    // the bits hold one of the codes, one per list entry
};

// How a person reads the value: in the diff, `zrtool show` and its JSON.
enum class SettingReading {
    Count,         // the number itself
    OnOff,         // a list whose entry onEntry means on
    Kilohertz,     // system deviation: 2.5 or 5
    PlHertz,       // CTCSS deviation in Hz, by the system deviation
    Decibel,       // microphone gain: -3 + 3 x entry
    Seconds,       // 0 off, else seconds
    Level,         // 0 off, else "level n"
};

struct SettingField {
    Setting id;
    bool inRecord;              // at.byte is an offset in every channel record, not in the image
    map::Bits at;
    SettingCoding coding;
    int maximum;                // Number, Reversed7, Inverted: the largest value
    std::span<const uint8_t> codes = {}; // Choice: the bits (in place) of list entry 0, 1, ...
    int unlistedEntry = -1;     // Choice: the entry other bits read as; -1: undecided, the list keeps its entry
    int otherCode = -1;         // Choice: the bits an entry outside the list writes; -1 leaves them
    uint8_t alsoClears = 0;     // bits written as 0 with the value (bit 7 of a power trim)
    const char* caption;        // the label's caption key in the window
    SettingReading reading;
    int onEntry = 0;            // OnOff: the entry that means on
    const char* jsonKey;        // `zrtool show --json`
    const char* label;          // `zrtool show`; consecutive fields with one label share a line
    const char* chinese;        // the diff's names
    const char* english;
};

// In the order `zrtool show` lists them.
std::span<const SettingField> SettingFields();
const SettingField& SettingFieldOf(Setting id);

// The list entry (or number) the bits of one byte hold; nullopt when a Choice's bits name no entry and
// the field keeps what it showed.
std::optional<int> DecodeSettingByte(const SettingField& f, uint8_t byte);
// The byte with the field's bits replaced by the value; every other bit kept.
uint8_t EncodeSettingByte(const SettingField& f, uint8_t byte, int value);

// The value a RadioSettings holds for the field, and the change of it.
int SettingValue(const RadioSettings& s, Setting id);
void SetSettingValue(RadioSettings& s, Setting id, int value);

// The value as a person reads it ("5 kHz", "+3 dB", "off", "level 2", "60 s"); plDevKnown false (the PL
// deviation bits are 00, which name no entry) reads it as "not set". Every reader passes it: `zrtool show`,
// its JSON and the diff say the same of the same bits.
std::string SettingText(const SettingField& f, const RadioSettings& s, Language lang, bool plDevKnown);
// The value for `zrtool show --json`: a flag, or a number in the unit of the key (Hz, dB, kHz, seconds),
// or null for a PL deviation that is not set.
struct SettingJsonValue {
    bool isFlag = false;
    bool flag = false;
    bool isNull = false;
    double number = 0;
};
SettingJsonValue SettingJson(const SettingField& f, const RadioSettings& s, bool plDevKnown);

// Readings shared with the channel list and the printed sheet.
int PlDeviationHz(const RadioSettings& s);
int MicGainDb(const RadioSettings& s);

} // namespace zr
