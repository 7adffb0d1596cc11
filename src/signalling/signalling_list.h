// The signalling list (window SigSetting): three slots enabled in order, each with a type and, for
// MDC-1200 and DTMF, whether the prompt tone is sent before or after the transmission; on OK the
// signalling section is rebuilt from that choice.
//
//  block: | 5A | count | checksum (00 here; sealed by the next encode) | record 1 | record 2 | record 3 |
//           1 byte each                                                   23 bytes each, count of them
//  no slot enabled: the empty block (no head at all)
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "image/bilingual.h"
#include "image/result.h"
#include "signalling/signalling_record.h"

namespace zr {

// Which of the two option buttons is selected; Unset until a record or the user picks one.
enum class PromptTone { Unset, Before, After };

struct SignallingSlot {
    bool enabled = false;                     // SigEnabled
    SignallingType type = SignallingType::Off; // SigType; Off is the entry "无" (also for DTMF/PHONE)
    PromptTone tone = PromptTone::Unset;      // Pre / Post
    bool operator==(const SignallingSlot&) const = default;
};

struct SignallingBlock {
    std::string section; // digit text; empty when no slot is enabled
    int count = 0;
    bool operator==(const SignallingBlock&) const = default;
};

// The entries of SigType in list order: "MDC-1200", "QCII", "DTMF", "无".
constexpr std::array<SignallingType, 4> kListTypes = {SignallingType::Mdc1200, SignallingType::Qcii,
                                                      SignallingType::Dtmf, SignallingType::Off};
const char* ListTypeText(SignallingType type, Language lang = Language::Chinese);
int ListTypeIndex(SignallingType type); // DTMF/PHONE shows as "无"

// The list's texts.
constexpr Bilingual kListCaption{"信令功能设置", "Signalling Setting"};
constexpr Bilingual kListHelpText{"1、信令开启后方可使用，否则会影响通话。\n"
                                  "2、MDC1200信令仅可用于发射提示音。\n"
                                  "3、QCII信令可以用于接收或发射，但需要某种设备实现！\n"
                                  "4、DTMF信令，ID取的是默认值！",
                                  "1. A signalling entry works only once it is enabled; otherwise calls are affected.\n"
                                  "2. MDC1200 signalling serves only as the transmit prompt tone.\n"
                                  "3. QCII signalling works for receiving or transmitting, but needs suitable equipment!\n"
                                  "4. DTMF signalling uses the default ID!"};
constexpr Bilingual kSlotCaption{"信令", "Signalling "}; // followed by the slot number
constexpr Bilingual kEnabledCaption{"启用", "Enable"};
constexpr Bilingual kPreCaption{"发射前提示音", "Prompt tone before transmit"};
constexpr Bilingual kPostCaption{"发射后提示音", "Prompt tone after transmit"};
constexpr Bilingual kListOk{"确定", "OK"};
constexpr Bilingual kListCancel{"取消", "Cancel"};
constexpr Bilingual kListSenior{"高级设置", "Advanced"};
constexpr Bilingual kListHelp{"帮助", "Help"};

class SignallingList {
public:
    // LoadSlots: the main window's count and section as they are when the window opens.
    SignallingList(int oldCount, std::string_view oldSection);

    const SignallingSlot& slot(int i) const { return slots_[i]; }
    int oldCount() const { return oldCount_; }
    const std::string& oldSection() const { return oldSection_; }

    // SigEnabled_Click: slots are enabled from slot 1 upwards and disabled from slot 3 downwards. A
    // refused click leaves the slot as it was and gives the warning to show (with "\n" for its line
    // break); a slot number out of range is refused with nothing to show.
    Result<void> setEnabled(int i, bool enabled, Language lang = Language::Chinese);
    // SigType_Click. Ignored for a disabled slot (its list cannot be used).
    void setType(int i, SignallingType type);
    // Pre / Post. Ignored while the buttons are disabled.
    void setTone(int i, PromptTone tone);

    bool typeEnabled(int i) const { return slots_[i].enabled; }
    // Pre and Post are usable for an enabled slot of type MDC-1200 or DTMF.
    bool toneEnabled(int i) const;

    // CountEnabledSlots: the number of the highest enabled slot.
    int countEnabledSlots() const;
    // BuildSignallingSection: the new block and count that OK and "高级设置" store. A slot whose box, type
    // and prompt tone are as they were loaded keeps its old record byte for byte (a DTMF/PHONE entry, a
    // closed slot below an open one, side-tone bits set in the detail editor).
    SignallingBlock build() const;
    // Whether any box, type or prompt tone differs from what was loaded: OK without it stores nothing.
    bool changed() const { return slots_ != loaded_; }

private:
    int oldCount_;
    std::string oldSection_;
    std::array<SignallingSlot, kSignallingSlots> slots_{};
    std::array<SignallingSlot, kSignallingSlots> loaded_{};
};

// The rule on its own, for callers that hold the slots elsewhere.
int CountEnabledSlots(const std::array<SignallingSlot, kSignallingSlots>& slots);
SignallingBlock BuildSignallingSection(const std::array<SignallingSlot, kSignallingSlots>& slots, int oldCount,
                                       std::string_view oldSection);

} // namespace zr
