// Every caption of the main window in both interface languages. Switching the language is one pass
// over this table; windows never spell these texts themselves.
#pragma once

#include <string>
#include <vector>

#include "image/bilingual.h"
#include "image/tones.h"

namespace zr {

enum class CaptionId {
    ReadPrompt,
    FileMenu, NewData, OpenData, SaveAs, Exit,
    ProgramMenu, ReadData2, WriteData, WriteAlignment,
    SettingMenu, LanguageMenu, ComSet,
    HelpMenu, UpLoad, AdvancedFunction, About,
    Serial, ModifyCheck, VersionLabel, SaveLabel, VoxLabel, Port1, Model1, DevPasswordLabel,
    Tab0, Tab1, Tab2,
    Clean, Open1, Save, Read, Write1, RandomFreCommand, Signal1, Recovery, CmdExit,
    PowerFrame, PowerLabel0, PowerLabel1, PowerLabel2,
    SquelchFrame, SquelchLabel,
    OtherFrame, TOTLabel, TonesLabel, LightsLabel, LowBatLabel,
    AdjustmentFrame, SysDevLabel, PLDevLabel, MicGainLabel, VoLLabel, DevAdjLabel, OscillatorLabel, Notice2,
    Heading0, Heading1, Heading2, Heading3, Heading4, Heading5, Heading6, Heading7,
    Count
};

std::string Caption(CaptionId id, Language lang);
// The caption a control carries before any language has been chosen. A few menus show both languages
// at once there ("文件File"); everything else carries its Chinese text.
std::string StartupCaption(CaptionId id);
// Grid heading of column 0-7.
CaptionId HeadingId(int column);

// Lists whose entries follow the language; entry order is what the image stores.
enum class ListId { PowerSave, Vox, EnableDisable };
std::vector<std::string> ListCaptions(ListId id, Language lang);
// Entry 0 of the transmit time-out list (the others are the seconds 1-255).
std::string TotOffText(Language lang);

// Window title: product text immediately followed by "V" and the version.
std::string WindowTitle(Language lang);

// Tooltips.
constexpr Bilingual kPowerSaveTip{"省电功能开启时，接收反应可能会有延迟现像。",
                                  "With power saving on, the radio may answer a call a moment late."};
constexpr Bilingual kVoxTip{"VOX功能需要配合耳机使用", "VOX works with an earpiece."};

// Messages of the main window.
constexpr Bilingual kAbortedText{"操作已被中止！", "The operation was stopped!"};
constexpr Bilingual kSerialTooLongText{"机身号长度不能超过10位", "The serial number cannot be longer than 10 characters."};
constexpr Bilingual kQuestionTitle{"提示", "Question"};
std::string InvalidImageText(Language lang);
std::string AboutText(Language lang);

} // namespace zr
