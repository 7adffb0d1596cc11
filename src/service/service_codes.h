// Service codes, the developer password and the wrong-entry lock-out. Every decision is a function
// that changes the service state and returns what the main window has to do and say; the window only
// carries it out (controls, counter file, message box).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "image/tones.h"
#include "service/service_flags.h"

namespace zr {

enum class ServiceCode {
    OpenRecovery,      // WLTZNOMUFAQ
    EnableSerialEdit,  // KOBRAVENTIQS
    DisableSerialEdit, // GANTRIXOLEM
    ClearFlags,        // VOSKILAN
    AllowPassword,     // QURTZ
    OwnerNotice,       // FLIX
};

struct ServiceCodeEntry {
    ServiceCode code;
    std::string_view text;
    std::string_view message; // empty: none
    std::string_view messageEnglish;
};

// The six codes, in the order the dealer documentation lists them.
std::span<const ServiceCodeEntry> ServiceCodeTable();
// Exact, case-sensitive match of the whole entered text; no trimming.
std::optional<ServiceCode> FindServiceCode(std::string_view entered);

// Held by the main window for the run; the count is never stored.
struct ServiceState {
    ServiceFlags flags;
    int wrongEntryCount = 0; // wrong codes and wrong passwords together
};

enum class ServiceMessageIcon { None, Information, Warning };

// What the window does after a code or a password, in this order: change the controls named, save the
// flags to the counter file, show the message, then re-apply the flags from the counter file.
struct ServiceAction {
    bool showRecovery = false;
    bool showSerialEdit = false;
    bool hideSerialEdit = false;
    bool showPasswordBox = false;
    bool runOwnerNotice = false;
    bool showPanel = false; // the developer password was right
    bool saveFlags = false;
    std::string message; // UTF-8; empty: no message
    ServiceMessageIcon icon = ServiceMessageIcon::None;
    bool applyFlags = false;
};

ServiceAction RunServiceCode(ServiceState& state, std::string_view entered, Language lang = Language::Chinese);

// Seven characters: the six digits of the setting and the last character of the short date text
// (UTF-8; the last whole character counts, not the last byte).
std::string DeveloperPassword(std::string_view pin, std::string_view shortDateText);
// The password box's text on Enter. An empty expected password never matches.
ServiceAction CheckDeveloperPassword(ServiceState& state, std::string_view entered, std::string_view expected,
                                     Language lang = Language::Chinese);

// What the flags mean for the main window, at start-up and after each lock. Only the password box is
// both shown and hidden here; the others are only ever shown (or, for the frames, hidden).
struct ServiceFlagEffects {
    bool hideAdjustmentFrames; // PowerFrame and SquelchFrame
    bool showRecovery;
    bool showSerialEdit;       // SerialNOText and ModifyCheck
    bool passwordBoxVisible;   // DevPasswordBox and DevPasswordLabel
};
ServiceFlagEffects EffectsOf(const ServiceFlags& flags);

} // namespace zr
