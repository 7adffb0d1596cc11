/*
 * Decides service codes and the developer password. Codes are looked up by exact text in a fixed
 * table of six. RunServiceCode and CheckDeveloperPassword both change a ServiceState and fill a
 * ServiceAction for the window to carry out. Both go through CountWrongEntry, so wrong codes and
 * wrong passwords add to one shared count that locks at three. EffectsOf turns stored flags into
 * what the window should show or hide.
 */
#include "service/service_codes.h"

#include <array>

#include "image/bilingual.h"

namespace zr {

namespace {

// The codes are looked up by text, and the messages by code; the OwnerNotice entry's empty
// messages are never read, because that case returns before the lookup.
constexpr std::array<ServiceCodeEntry, 6> kCodes{{
    {ServiceCode::OpenRecovery, "WLTZNOMUFAQ", "已经打开“恢复备份”的功能！", "\"Recovery\" is now available!"},
    {ServiceCode::EnableSerialEdit, "KOBRAVENTIQS", "已经打开“系列号修改”的功能！",
     "Editing the serial number is now available!"},
    {ServiceCode::DisableSerialEdit, "GANTRIXOLEM", "已经关闭“系列号修改”的功能！",
     "Editing the serial number is now switched off!"},
    {ServiceCode::ClearFlags, "VOSKILAN", "错误信息已清除，请重新打开软件！",
     "The error record is cleared; please start the program again!"},
    {ServiceCode::AllowPassword, "QURTZ", "已经允许使用“高级功能”（开发密码框）”！",
     "\"Advanced Function\" (the debugging password box) is now available!"},
    {ServiceCode::OwnerNotice, "FLIX", "", ""},
}};

// With the lock at three, the first and second wrong entries only warn, and the third locks.
constexpr int kLockAt = 3;

// One more wrong entry; true when this one reaches the lock.
bool CountWrongEntry(ServiceState& state) {
    // Only a lock resets this count; a valid code or a right password leaves it as it is.
    ++state.wrongEntryCount;
    return state.wrongEntryCount >= kLockAt;
}

} // namespace

std::span<const ServiceCodeEntry> ServiceCodeTable() { return kCodes; }

std::optional<ServiceCode> FindServiceCode(std::string_view entered) {
    for (const auto& entry : kCodes)
        if (entry.text == entered) return entry.code;
    return std::nullopt;
}

ServiceAction RunServiceCode(ServiceState& state, std::string_view entered, Language lang) {
    const auto say = [lang](const char* chinese, const char* english) { return Bilingual{chinese, english}.in(lang); };
    ServiceAction act;
    const auto code = FindServiceCode(entered);
    if (code) {
        // A valid code leaves the wrong-entry count alone: two wrong, one right, one wrong still locks.
        switch (*code) {
        case ServiceCode::OpenRecovery:
            act.showRecovery = true;
            state.flags.set(ServiceFlag::RecoveryEnabled, true);
            break;
        case ServiceCode::EnableSerialEdit:
            act.showSerialEdit = true;
            state.flags.set(ServiceFlag::SerialEditEnabled, true);
            break;
        case ServiceCode::DisableSerialEdit:
            act.hideSerialEdit = true;
            state.flags.set(ServiceFlag::SerialEditEnabled, false);
            break;
        case ServiceCode::ClearFlags:
            // The window keeps what it shows until the next start.
            state.flags = ServiceFlags();
            break;
        case ServiceCode::AllowPassword:
            act.showPasswordBox = true;
            state.flags.set(ServiceFlag::PasswordBoxEnabled, true);
            break;
        case ServiceCode::OwnerNotice:
            // Returns at once: no flag changes, no saving and no message, only the panel's owner
            // notice.
            act.runOwnerNotice = true;
            return act;
        }
        // Every other code saves the flags and shows its message from the table with the
        // information icon.
        act.saveFlags = true;
        for (const auto& entry : kCodes)
            if (entry.code == *code) act.message = std::string(lang == Language::Chinese ? entry.message : entry.messageEnglish);
        act.icon = ServiceMessageIcon::Information;
        return act;
    }

    // Example: the first wrong code brings the count to 1 and the plain warning; the second brings
    // it to 2 and the stronger warning; the third reaches 3 and falls through to the lock.
    if (!CountWrongEntry(state)) {
        act.icon = ServiceMessageIcon::Warning;
        act.message = state.wrongEntryCount <= 1
                          ? say("代码错误，请检查！", "Wrong code, please check!")
                          : say("代码错误！\n请不要过多偿试，\n再次输入错误代码将会产生严重后果！",
                                "Wrong code!\nPlease do not keep trying:\nanother wrong code will have serious consequences!");
        return act;
    }
    state.flags.set(ServiceFlag::AdjustmentLocked, true);
    // After a lock the count starts again from 0, so the next lock needs three more wrong entries.
    state.wrongEntryCount = 0;
    act.saveFlags = true;
    act.message = say("您已偿试次数超过错误，软件功率调整与静噪功能被锁定！",
                      "Too many wrong codes: the power and squelch adjustments of this program are locked!");
    act.icon = ServiceMessageIcon::None;
    // The window re-reads the saved flags after the message, which hides the power and squelch
    // frames.
    act.applyFlags = true;
    return act;
}

std::string DeveloperPassword(std::string_view pin, std::string_view shortDateText) {
    std::string password(pin);
    if (shortDateText.empty()) return password;
    size_t last = shortDateText.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(shortDateText[last]) & 0xC0) == 0x80) --last;
    password.append(shortDateText.substr(last));
    return password;
}

ServiceAction CheckDeveloperPassword(ServiceState& state, std::string_view entered, std::string_view expected,
                                     Language lang) {
    const auto say = [lang](const char* chinese, const char* english) { return Bilingual{chinese, english}.in(lang); };
    ServiceAction act;
    // An empty expected password never matches, not even an empty entry; a match does not change
    // the count.
    if (!expected.empty() && entered == expected) {
        act.showPanel = true;
        return act;
    }
    // The warning icon is kept for the lock message too, unlike the code lock, which shows none.
    act.icon = ServiceMessageIcon::Warning;
    if (!CountWrongEntry(state)) {
        act.message = state.wrongEntryCount <= 1
                          ? say("密码错误", "Wrong password")
                          : say("密码错误！\n请不要过多偿试，错误次数过多会产生严重后果！",
                                "Wrong password!\nPlease do not keep trying: too many wrong entries have serious consequences!");
        return act;
    }
    // This flag keeps the password box hidden through EffectsOf even while position 7 allows it.
    state.flags.set(ServiceFlag::PasswordWithdrawn, true);
    state.wrongEntryCount = 0;
    act.saveFlags = true;
    act.message = say("密码错误！\n您已输入错误次数太多，不再提供高级功能入口！",
                      "Wrong password!\nToo many wrong entries: the advanced functions are no longer offered!");
    act.applyFlags = true;
    return act;
}

ServiceFlagEffects EffectsOf(const ServiceFlags& flags) {
    // Apart from the password box, each effect is true only when its flag is set;
    // ApplyServiceFlags acts on those only when they are true.
    return {
        .hideAdjustmentFrames = flags.isSet(ServiceFlag::AdjustmentLocked),
        .showRecovery = flags.isSet(ServiceFlag::RecoveryEnabled),
        .showSerialEdit = flags.isSet(ServiceFlag::SerialEditEnabled),
        .passwordBoxVisible =
            flags.isSet(ServiceFlag::PasswordBoxEnabled) && !flags.isSet(ServiceFlag::PasswordWithdrawn),
    };
}

} // namespace zr
