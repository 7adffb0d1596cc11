// Why a serial port could not be opened, and what the user does about it: the second part of message
// #000 in the window and the failure line of zrtool. The facts are gathered by port_diagnosis (Qt);
// the words are decided here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "image/tones.h"

namespace zr {

struct PortRefusal {
    enum class Kind {
        Missing,    // no such device
        NotSerial,  // a folder, a file, or a device that is not a terminal
        Permission, // the device's mode does not let this user read and write it
        InUse,      // another program holds it
        AccessDenied, // Windows refused access: almost always another program holding it
        Other,      // the system's reason, as it gave it
    };
    Kind kind = Kind::Other;
    std::string device;       // the path, "/dev/ttyUSB0"
    std::string systemReason; // Other: the system's words
    // Permission
    std::string user, owner, group, mode; // "alice", "root", "dialout", "crw-rw----"
    bool groupMayUse = false;   // the device's group has read and write
    bool inGroupAccount = false; // the account is a member of the device's group
    bool inGroupSession = false; // ... and this program runs with that membership already
    // InUse
    std::optional<long long> holderPid;
    // NotSerial
    enum class Thing { Folder, File, Fifo, Device } thing = Thing::Device;
    // Missing: the serial devices that are there, USB ones first
    std::vector<std::string> serialDevices;
};

// One or more lines, without the #000 line, in the given language.
std::string PortRefusalText(const PortRefusal& refusal, Language lang);

// USB cables (ttyUSB, ttyACM) before built-in ports, in the port list's order.
std::vector<std::string> UsbFirst(std::vector<std::string> devices);

} // namespace zr
