// Gathers the facts behind a refused serial port (the device node, its owner, group and mode, the
// user's groups, the serial devices that exist) for PortRefusalText. On Windows the system's error
// is the fact: a port that does not exist, or one another program holds.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "serial/port_refusal.h"

namespace zr {

// What the serial adapter knows when its open failed.
struct PortOpenFailure {
    QString device;                   // as given: "/dev/ttyUSB0", "ttyUSB0"
    QString systemReason;             // the serial library's words
    bool inUse = false;               // held by another program (a lock or the driver's exclusive mode)
    std::optional<qint64> holderPid;  // the holder, when a lock names it (implies inUse)
    // The serial library reported a permission-kind refusal. It says so both for a mode that keeps the
    // user out and for a port that another program holds exclusively; the device's mode tells them apart.
    bool deniedBySystem = false;
    // Windows: the system said the port does not exist (on Linux the device node tells).
    bool missing = false;
};

// Whose open it was: the account's name and groups, and the groups this process runs with. The numbers
// are POSIX's uid_t and gid_t; Windows has none (0 and no groups).
struct PortUser {
    unsigned uid = 0;
    std::string name;
    std::vector<unsigned> sessionGroups; // effective gid and supplementary groups of this process
    std::vector<std::string> accountGroups; // groups the account is in according to the group database
};
PortUser CurrentPortUser();

// serialDevices: the devices to offer when the path does not exist; by default those the system lists.
PortRefusal DiagnosePort(const PortOpenFailure& failure, const PortUser& user = CurrentPortUser(),
                         std::optional<std::vector<std::string>> serialDevices = std::nullopt);

} // namespace zr
