/*
 * Keeps every main-window caption in a constexpr table of rows holding the Chinese text, the
 * English text and, for a few menus, a startup text, one row per CaptionId. Lookup is a plain
 * array index by the enum value. Two compile-time checks make the build fail unless the table has
 * exactly one row per enumerator and row i holds enumerator i. Texts whose number or wording
 * differs by language (list entries, the window title, messages) are returned straight from their
 * own functions, picked by comparing the language with Chinese.
 */
#include "ui/captions.h"

#include <array>

namespace zr {

namespace {

// A null startup text means the control starts with its Chinese text. For example, FileMenu starts
// as "文件File" and NewData as "新建".
struct CaptionText {
    CaptionId id;
    const char* chinese;
    const char* english;
    const char* startup = nullptr; // designed-in caption when it differs from the Chinese one
};

// One row per control, in the order the language switch assigns them.
constexpr CaptionText kCaptions[] = {
    {CaptionId::ReadPrompt, "操作前，请务必先读频，以确保数据正常！", "You must read to ensure the data is normal."},
    {CaptionId::FileMenu, "文件", "File", "文件File"},
    {CaptionId::NewData, "新建", "New"},
    {CaptionId::OpenData, "打开", "Open"},
    {CaptionId::SaveAs, "保存", "Save"},
    {CaptionId::Exit, "退出", "Exit"},
    {CaptionId::ProgramMenu, "编程", "Program", "编程Program"},
    {CaptionId::ReadData2, "读频", "Read"},
    {CaptionId::WriteData, "写频", "Write"},
    {CaptionId::WriteAlignment, "写频（含校准值）", "Write with Alignment"},
    {CaptionId::SettingMenu, "设置", "Setting", "设置Setting"},
    {CaptionId::LanguageMenu, "语言", "Language", "语言选择"},
    {CaptionId::ComSet, "端口输入", "Port Input"},
    {CaptionId::HelpMenu, "帮助", "Help", "帮助Help"},
    {CaptionId::UpLoad, "在线更新", "Online Update"},
    {CaptionId::AdvancedFunction, "高级功能", "Advanced Function"},
    {CaptionId::About, "关于", "About", "关于我们"},
    {CaptionId::Serial, "机身编号：", "Serial:"},
    {CaptionId::ModifyCheck, "修改", "Edit"},
    {CaptionId::VersionLabel, "机器版本：", "Version:"},
    {CaptionId::SaveLabel, "省电功能：", "Saving:"},
    {CaptionId::VoxLabel, "VOX开关：", "VOX:"},
    {CaptionId::Port1, "端口选择：", "Port:"},
    {CaptionId::Model1, "对讲机型号：", "Model:"},
    {CaptionId::DevPasswordLabel, "请输入开发密码：", "DebuggingPassWord:"},
    {CaptionId::Tab0, "信息数据", "Debugging"},
    {CaptionId::Tab1, "信道信息", "Channel Information"},
    {CaptionId::Tab2, "高级功能", "Advanced Function"},
    {CaptionId::Clean, "新建", "New"},
    {CaptionId::Open1, "打开", "Open"},
    {CaptionId::Save, "保存", "Save"},
    {CaptionId::Read, "读频", "Read"},
    {CaptionId::Write1, "写频", "Write"},
    {CaptionId::RandomFreCommand, "随机生成", "Random"},
    {CaptionId::Signal1, "信令设置", "Signal"},
    {CaptionId::Recovery, "恢复备份", "Recovery"},
    {CaptionId::CmdExit, "退出软件", "Exit"},
    {CaptionId::PowerFrame, "功率调整", "Power Setting"},
    {CaptionId::PowerLabel0, "低功率：", "Low Power:"},
    {CaptionId::PowerLabel1, "中功率：", "Middle Power:"},
    {CaptionId::PowerLabel2, "高功率：", "Hight Power:"},
    {CaptionId::SquelchFrame, "静噪等级设置", "Squelch Setting"},
    {CaptionId::SquelchLabel, "静噪等级：", "Squelch Level:"},
    {CaptionId::OtherFrame, "其它设置", "Other Setting"},
    {CaptionId::TOTLabel, "发射限时（秒）：", "TOT(S):"},
    {CaptionId::TonesLabel, "提示音：", "Tone:"},
    {CaptionId::LightsLabel, "指示灯：", "Lights:"},
    {CaptionId::LowBatLabel, "低电量提示：", "Low Battery:"},
    {CaptionId::AdjustmentFrame, "系统微调", "System Adjustment"},
    {CaptionId::SysDevLabel, "系统偏差：", "System Deviation:"},
    {CaptionId::PLDevLabel, "PL偏差：", "PL Deviation:"},
    {CaptionId::MicGainLabel, "麦克风增益：", "Mic gain:"},
    {CaptionId::VoLLabel, "音量上限：", "Max Volume:"},
    {CaptionId::DevAdjLabel, "偏离调整：", "Dev Adjustment:"},
    {CaptionId::OscillatorLabel, "振荡器调整：", "Osc Adjustment:"},
    {CaptionId::Notice2, "此微调功能如无必要时，请不要更改，否则可能造成严重后果！（即使要修改也请在修改前先备份）",
     "Please do not change this fine tuning function if necessary, otherwise it may cause serious consequences. "
     "(even if you want to modify it, please back up before the modification)"},
    {CaptionId::Heading0, "信道", "Channel"},
    {CaptionId::Heading1, "接收频率", "RxFrequency"},
    {CaptionId::Heading2, "发射频率", "TxFrequency"},
    {CaptionId::Heading3, "接收亚音", "DQT Dec"},
    {CaptionId::Heading4, "发射亚音", "DQT Enc"},
    {CaptionId::Heading5, "功率", "Tx Power"},
    {CaptionId::Heading6, "接收尾音", "Rx Signal"},
    {CaptionId::Heading7, "发射尾音", "Tx Signal"},
};
// Count is the last enumerator, so an enumerator without a row, or a row without an enumerator,
// stops the build.
static_assert(std::size(kCaptions) == size_t(CaptionId::Count), "one caption row per control");

// Evaluated at compile time by the static_assert below. Swapping two rows keeps the count right
// but fails here.
constexpr bool RowsInEnumOrder() {
    for (size_t i = 0; i < std::size(kCaptions); ++i)
        if (size_t(kCaptions[i].id) != i) return false;
    return true;
}
static_assert(RowsInEnumOrder(), "caption rows follow the CaptionId order");

// A direct index, valid for every enumerator before Count because the two assertions above
// guarantee it.
const CaptionText& Row(CaptionId id) { return kCaptions[size_t(id)]; }

} // namespace

std::string Caption(CaptionId id, Language lang) {
    const CaptionText& row = Row(id);
    // Any language other than Chinese gets the English text.
    return lang == Language::Chinese ? row.chinese : row.english;
}

std::string StartupCaption(CaptionId id) {
    const CaptionText& row = Row(id);
    return row.startup ? row.startup : row.chinese;
}

// Relies on Heading0 to Heading7 being consecutive in the enum: column 3 gives Heading3.
CaptionId HeadingId(int column) { return CaptionId(int(CaptionId::Heading0) + column); }

// Entry position is the stored value, which is why EnableDisable lists Enable first while Vox
// lists Disable first. The empty result is reached only by an id outside the three enumerators.
std::vector<std::string> ListCaptions(ListId id, Language lang) {
    const bool zh = lang == Language::Chinese;
    switch (id) {
    case ListId::PowerSave:
        if (zh) return {"关闭", "低省电", "中省电", "高省电"};
        return {"Disable", "Low Saving", "Middle Saving", "High Saving"};
    case ListId::Vox:
        if (zh) return {"关闭", "开启"};
        return {"Disable", "Enable"};
    case ListId::EnableDisable:
        if (zh) return {"开启", "关闭"};
        return {"Enable", "Disable"};
    }
    return {};
}

std::string TotOffText(Language lang) { return lang == Language::Chinese ? "关闭" : "Disable"; }

std::string WindowTitle(Language lang) {
    const char* product =
        lang == Language::Chinese ? "ZR18/ZR420 对讲机编程软件" : "ZR18/ZR420 interphone programming software";
    // No space goes between the product text and "V"; ZR_VERSION comes from the build.
    return std::string(product) + "V" + ZR_VERSION;
}

std::string InvalidImageText(Language lang) {
    if (lang == Language::Chinese) return "内存数据无效（应为1024位十六进制数字），未做任何更改。";
    return "The memory image is not valid (it must be 1024 hexadecimal digits); nothing was changed.";
}

// Both languages join their lines with "\r\n".
std::string AboutText(Language lang) {
    if (lang == Language::Chinese)
        return "感谢您使用 ZR18/ZR420 对讲机编程软件系列！\r\n"
               "本软件版权归其作者所有，保留一切权利。\r\n"
               "请遵守当地无线电管理法规，严禁将本软件用于任何非法用途。\r\n"
               "如有问题，请联系您的经销商。";
    return "Thank you for using the ZR18/ZR420 programming software series!\r\n"
           "This software is protected by copyright; all rights reserved.\r\n"
           "Obey your local radio regulations; never use this software unlawfully.\r\n"
           "For help, please contact your dealer.";
}

} // namespace zr
