// What a refused port tells the user, in both languages: why, and the fix.
#include <gtest/gtest.h>

#include "serial/port_refusal.h"

namespace zr {
namespace {

// Sets only kind, device and system reason. Every other field keeps PortRefusal's default, such as
// no holder pid and an empty device list.
PortRefusal Refusal(PortRefusal::Kind kind, std::string device, std::string reason = {}) {
    PortRefusal r;
    r.kind = kind;
    r.device = std::move(device);
    r.systemReason = std::move(reason);
    return r;
}

// A Permission refusal for alice on /dev/ttyUSB0, owned by root:dialout. The three flags choose
// the advice: not in the group, joined after the session began, or group barred by the mode.
PortRefusal Denied(bool groupMayUse, bool inAccount, bool inSession) {
    PortRefusal r;
    r.kind = PortRefusal::Kind::Permission;
    r.device = "/dev/ttyUSB0";
    r.user = "alice";
    r.owner = "root";
    r.group = "dialout";
    r.mode = groupMayUse ? "crw-rw----" : "crw-------";
    r.groupMayUse = groupMayUse;
    r.inGroupAccount = inAccount;
    r.inGroupSession = inSession;
    return r;
}

TEST(PortRefusal, EachKindSaysWhyAndWhatToDo) {
    using K = PortRefusal::Kind;
    // The expected text keeps the order given here, /dev/ttyUSB0 then /dev/ttyACM0, so the text
    // prints the list without reordering it.
    PortRefusal missing = Refusal(K::Missing, "/dev/ttyUSB3");
    missing.serialDevices = {"/dev/ttyUSB0", "/dev/ttyACM0"};
    // The same missing device with an empty list must turn into advice to plug in the programming
    // cable.
    PortRefusal none = Refusal(K::Missing, "/dev/ttyUSB3");
    // An empty device name must be reported as no port chosen instead of naming a device.
    PortRefusal unchosen = Refusal(K::Missing, ""); // a machine without serial devices: nothing to choose
    PortRefusal folder = Refusal(K::NotSerial, "/tmp");
    folder.thing = PortRefusal::Thing::Folder;
    // thing is left at its default, which the expected text renders as a device of another kind.
    PortRefusal nullDevice = Refusal(K::NotSerial, "/dev/null");
    PortRefusal held = Refusal(K::InUse, "/dev/ttyUSB0");
    held.holderPid = 4242;
    PortRefusal heldUnknown = Refusal(K::InUse, "/dev/ttyUSB0");
    // For Other, the system's words follow the device name unchanged in both languages.
    PortRefusal other = Refusal(K::Other, "/dev/ttyS0", "Input/output error");
    // Windows: COM names, the system's word for a port another program holds.
    PortRefusal comMissing = Refusal(K::Missing, "COM9");
    comMissing.serialDevices = {"COM1", "COM5"};
    PortRefusal comDenied = Refusal(K::AccessDenied, "COM5", "Access is denied.");
    PortRefusal comHeld = Refusal(K::InUse, "COM5");
    const struct {
        const char* name;
        PortRefusal refusal;
        // Each string is a fragment that must occur somewhere in the text; neither its position
        // nor the rest of the text is checked.
        std::vector<std::string> english, chinese; // each must appear
    } cases[] = {
        {"missing", missing, {"/dev/ttyUSB3 does not exist.\nSerial devices here: /dev/ttyUSB0, /dev/ttyACM0"},
         {"/dev/ttyUSB3 不存在。", "现有的串口设备：/dev/ttyUSB0, /dev/ttyACM0"}},
        {"missing, nothing plugged", none, {"does not exist.\nNo serial device is there: plug in"}, {"请插上编程线"}},
        {"no port chosen", unchosen, {"No port is chosen.\nNo serial device is there: plug in"}, {"没有选择端口。\n没有找到串口设备"}},
        {"folder", folder, {"/tmp is not a serial port (a folder)."}, {"/tmp 不是串口（是一个文件夹）。"}},
        {"other device", nullDevice, {"/dev/null is not a serial port (a device of another kind)."}, {"不是串口"}},
        {"in use, holder known", held,
         {"The port /dev/ttyUSB0 is in use by another program (process 4242). Close that program"},
         {"/dev/ttyUSB0 正被其他程序占用（进程 4242）。"}},
        {"in use, holder unknown", heldUnknown, {"is in use by another program. Close"}, {"正被其他程序占用。"}},
        {"not in dialout", Denied(true, false, false),
         {"Permission denied: /dev/ttyUSB0 (owner root, group dialout, mode crw-rw----).",
          "You (alice) are not in the group dialout. Fix: run\n    sudo usermod -aG dialout $USER\nthen log out and log in",
          "install the zrprog package, whose udev rule"},
         {"没有权限使用 /dev/ttyUSB0（所有者 root，组 dialout，权限 crw-rw----）。", "sudo usermod -aG dialout $USER",
          "注销并重新登录"}},
        {"joined, session older", Denied(true, true, false),
         {"You (alice) are in the group dialout, but this session began before you joined it: log out and log in again."},
         {"已在组 dialout 中，但本次登录早于加入该组"}},
        {"group may not use it", Denied(false, true, true),
         {"mode crw-------", "Only its owner may use it. Fix: install the zrprog package"}, {"只允许其所有者使用"}},
        {"other", other, {"/dev/ttyS0: Input/output error"}, {"/dev/ttyS0: Input/output error"}},
        {"COM port missing", comMissing, {"COM9 does not exist.\nSerial devices here: COM1, COM5"},
         {"COM9 不存在。", "现有的串口设备：COM1, COM5"}},
        {"COM port access denied", comDenied,
         {"Windows denied access to COM5. Most often another program", "close that program and try again",
          "unplug the programming cable"},
         {"Windows 拒绝访问 COM5。", "请关闭该程序后再试"}},
        {"COM port in use", comHeld, {"The port COM5 is in use by another program. Close that program"},
         {"COM5 正被其他程序占用。"}},
    };
    // Both languages are rendered from the same refusal, so every fact must reach both texts.
    for (const auto& c : cases) {
        const std::string en = PortRefusalText(c.refusal, Language::English);
        const std::string zh = PortRefusalText(c.refusal, Language::Chinese);
        for (const auto& want : c.english) EXPECT_NE(en.find(want), std::string::npos) << c.name << "\n" << en;
        for (const auto& want : c.chinese) EXPECT_NE(zh.find(want), std::string::npos) << c.name << "\n" << zh;
    }
}

TEST(PortRefusal, UsbCablesAreListedFirstInThePortListsOrder) {
    // Traced: ttyUSB1 and ttyUSB0 come out as ttyUSB0, ttyUSB1, then ttyACM0, then ttyS0 and
    // ttyS4. So the USB families go first, and names are ordered within each family.
    EXPECT_EQ(UsbFirst({"/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyS4", "/dev/ttyACM0", "/dev/ttyUSB0"}),
              (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS4"}));
}

} // namespace
} // namespace zr
