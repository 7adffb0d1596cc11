/*
 * Turns the facts gathered about a refused serial port into the text the user reads, in English or
 * Chinese. PortRefusalText copies the refusal and escapes its device name, then chooses its words
 * by kind. Permission refusals go to PermissionText, which picks one of three pieces of advice
 * from the group flags. Other, and any kind without its own case, ends as the device followed by
 * the system's own reason. UsbFirst takes its order from PortListEntries, so the serial devices
 * listed for a missing port come in the same order as the port list.
 */
#include "serial/port_refusal.h"

#include "platform/shown_name.h"
#include "serial/port_choice.h"

#include <algorithm>

namespace zr {

namespace {

// Joins the items with ", ", so {"ttyUSB0", "ttyS0"} gives "ttyUSB0, ttyS0"; an empty list gives
// an empty string.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

constexpr const char* kUsermod = "sudo usermod -aG dialout $USER";

// The first line states the device's owner, group and mode; the second says what to do, chosen
// from groupMayUse, inGroupAccount and inGroupSession.
std::string PermissionText(const PortRefusal& r, Language lang) {
    const bool zh = lang == Language::Chinese;
    std::string text = zh ? "没有权限使用 " + r.device + "（所有者 " + r.owner + "，组 " + r.group + "，权限 " + r.mode + "）。\n"
                          : "Permission denied: " + r.device + " (owner " + r.owner + ", group " + r.group + ", mode " +
                                r.mode + ").\n";
    // The order matters. A member whose session began before joining needs only a new login. A
    // non-member of a usable group gets the usermod command for that group; dialout reuses
    // kUsermod. Every other combination falls to the last branch.
    if (r.groupMayUse && r.inGroupAccount && !r.inGroupSession) {
        text += zh ? "用户 " + r.user + " 已在组 " + r.group + " 中，但本次登录早于加入该组：请注销后重新登录。"
                   : "You (" + r.user + ") are in the group " + r.group +
                         ", but this session began before you joined it: log out and log in again.";
    } else if (r.groupMayUse && !r.inGroupAccount) {
        // The command on a line of its own, so that it can be copied whole.
        const std::string cmd = r.group == "dialout" ? std::string(kUsermod) : "sudo usermod -aG " + r.group + " $USER";
        text += zh ? "用户 " + r.user + " 不在组 " + r.group + " 中。解决：运行\n    " + cmd +
                         "\n然后注销并重新登录；或安装 zrprog 软件包（其 udev 规则把编程线交给当前登录的用户和 dialout 组），再重新插上编程线。"
                   : "You (" + r.user + ") are not in the group " + r.group + ". Fix: run\n    " + cmd +
                         "\nthen log out and log in again; or install the zrprog package, whose udev rule gives "
                         "programming cables to the user at the desktop and to the group dialout, then plug the "
                         "cable in again.";
    } else {
        // Group members may not use it either: only a rule for the device helps.
        text += zh ? std::string("该设备只允许其所有者使用。解决：安装 zrprog 软件包（其 udev 规则把编程线交给当前登录的用户和 dialout 组），"
                                 "再重新插上编程线，并运行\n    ") + kUsermod + "\n然后注销并重新登录。"
                   : std::string("Only its owner may use it. Fix: install the zrprog package, whose udev rule gives "
                                 "programming cables to the user at the desktop and to the group dialout, plug the "
                                 "cable in again, and run\n    ") + kUsermod + "\nthen log out and log in again.";
    }
    return text;
}

} // namespace

std::vector<std::string> UsbFirst(std::vector<std::string> devices) { return PortListEntries({}, devices); }

// Works on a copy, so the caller's refusal keeps the device name unescaped.
std::string PortRefusalText(const PortRefusal& refusal, Language lang) {
    // The device as every message shows a name: a line break or an escape sequence in it is escaped.
    PortRefusal r = refusal;
    r.device = ShownNameText(refusal.device);
    const bool zh = lang == Language::Chinese;
    switch (r.kind) {
    case PortRefusal::Kind::Missing: {
        // An empty device means no port was chosen, which differs from naming one that does not
        // exist.
        std::string text = r.device.empty() ? (zh ? "没有选择端口。" : "No port is chosen.")
                           : zh             ? r.device + " 不存在。"
                                            : r.device + " does not exist.";
        // The list shows the user which names would work, or tells them to plug the cable in when
        // there are none.
        if (r.serialDevices.empty())
            text += zh ? "\n没有找到串口设备：请插上编程线后再试。"
                       : "\nNo serial device is there: plug in the programming cable and try again.";
        else
            text += (zh ? "\n现有的串口设备：" : "\nSerial devices here: ") + Join(r.serialDevices);
        return text;
    }
    case PortRefusal::Kind::NotSerial: {
        using T = PortRefusal::Thing;
        // Device is the fallback for any thing that is not a folder, a file or a FIFO.
        const std::string what = r.thing == T::Folder ? (zh ? "是一个文件夹" : "a folder")
                                 : r.thing == T::File ? (zh ? "是一个普通文件" : "a file")
                                 : r.thing == T::Fifo ? (zh ? "是一个命名管道（FIFO）" : "a named pipe (FIFO)")
                                                      : (zh ? "是其他种类的设备" : "a device of another kind");
        return zh ? r.device + " 不是串口（" + what + "）。" : r.device + " is not a serial port (" + what + ").";
    }
    case PortRefusal::Kind::Permission:
        return PermissionText(r, lang);
    case PortRefusal::Kind::InUse: {
        std::string text = zh ? r.device + " 正被其他程序占用" : "The port " + r.device + " is in use by another program";
        // The process number is added whenever holderPid holds a value, so "The port /dev/ttyUSB0
        // is in use by another program (process 4711)".
        if (r.holderPid) text += (zh ? "（进程 " : " (process ") + std::to_string(*r.holderPid) + (zh ? "）" : ")");
        text += zh ? "。请关闭该程序，或选择其他端口。" : ". Close that program, or choose another port.";
        return text;
    }
    case PortRefusal::Kind::AccessDenied:
        // Windows says "access denied" both for a port another program has open and for one it keeps
        // from this user; the first is what a dealer meets.
        return zh ? "Windows 拒绝访问 " + r.device + "。多半是其他程序（终端程序、另一个编程软件）正在使用它：请关闭该程序后再试；"
                        "仍然不行时，拔下编程线再插上。"
                  : "Windows denied access to " + r.device + ". Most often another program (a terminal, another "
                        "programming program) has it open: close that program and try again; if it stays so, unplug "
                        "the programming cable and plug it in again.";
    // Other has no words of its own; it uses the shared line below.
    case PortRefusal::Kind::Other:
        break;
    }
    // Only Other reaches here, giving for example "/dev/ttyS0: Input/output error" from the
    // escaped device and systemReason.
    return r.device + ": " + r.systemReason;
}

} // namespace zr
