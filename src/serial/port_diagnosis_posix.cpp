// Why a port was refused, on POSIX: the device node, its owner, group and mode, and the user's groups.
#include "serial/port_diagnosis.h"

#include <QFileInfo>
#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <type_traits>
#include <unistd.h>

#include "serial/port_list.h"

// PortUser holds the account's numbers as they come.
static_assert(std::is_same_v<uid_t, unsigned> && std::is_same_v<gid_t, unsigned>);

namespace zr {

namespace {

// "crw-rw----", as ls shows it.
std::string ModeText(mode_t mode) {
    // Only a character device, a directory and a regular file get their own letter; every other
    // type shows '?'.
    std::string s = S_ISCHR(mode) ? "c" : S_ISDIR(mode) ? "d" : S_ISREG(mode) ? "-" : "?";
    const char* rwx = "rwxrwxrwx";
    // 0400 >> i walks the bits from owner read (i = 0, 0400) down to other execute (i = 8, 0001).
    for (int i = 0; i < 9; ++i) s += (mode & (0400u >> i)) ? rwx[i] : '-';
    return s;
}

std::string UserName(uid_t uid) {
    // With no passwd entry the number itself stands in for the name; GroupName does the same for
    // groups.
    if (const passwd* pw = getpwuid(uid)) return pw->pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    if (const group* gr = getgrgid(gid)) return gr->gr_name;
    return std::to_string(gid);
}

// A character device the kernel files under "tty" in sysfs, or a pseudo-terminal (not in sysfs).
std::optional<bool> IsTerminalDevice(dev_t rdev) {
    // Majors 136 to 143 answer true without looking at sysfs, matching the pseudo-terminals the
    // comment above names.
    if (major(rdev) >= 136 && major(rdev) <= 143) return true;
    const QString link = QStringLiteral("/sys/dev/char/%1:%2/subsystem").arg(major(rdev)).arg(minor(rdev));
    const QFileInfo info(link);
    // An unknown answer is nullopt, not false; DiagnosePort treats only false as "not a terminal".
    if (!info.exists()) return std::nullopt;
    return info.symLinkTarget().endsWith(QLatin1String("/tty"));
}

} // namespace

PortUser CurrentPortUser() {
    PortUser u;
    u.uid = geteuid();
    u.name = UserName(u.uid);
    // The effective gid comes first, then the supplementary groups; a duplicate does no harm to
    // the later find.
    u.sessionGroups.push_back(getegid());
    // A size of 0 asks only for the count.
    const int n = getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> groups(static_cast<size_t>(n));
        if (getgroups(n, groups.data()) == n) u.sessionGroups.insert(u.sessionGroups.end(), groups.begin(), groups.end());
    }
    if (const passwd* pw = getpwuid(u.uid)) {
        // Tries 64 slots first; getgrouplist returns -1 when they are too few and sets count to
        // the number needed, so the second call gets a buffer of that size.
        int count = 64;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        if (getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &count) < 0) {
            groups.resize(static_cast<size_t>(count));
            getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &count);
        }
        // Trims the buffer to the count that was found, taking a negative count as 0.
        groups.resize(static_cast<size_t>(std::max(count, 0)));
        for (gid_t g : groups) u.accountGroups.push_back(GroupName(g));
    }
    return u;
}

PortRefusal DiagnosePort(const PortOpenFailure& failure, const PortUser& user,
                         std::optional<std::vector<std::string>> serialDevices) {
    PortRefusal r;
    if (failure.device.isEmpty()) { // no port chosen: a machine without any serial device
        r.kind = PortRefusal::Kind::Missing;
        r.serialDevices = UsbFirst(serialDevices ? *serialDevices : SerialPortsPresent());
        return r;
    }
    QString path = failure.device;
    // The serial library's short names get their folder: "ttyUSB0" becomes "/dev/ttyUSB0".
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QStringLiteral("/dev/")); // the serial library's short names
    r.device = path.toStdString();
    r.systemReason = failure.systemReason.toStdString();

    struct stat st {};
    // A stat failure other than ENOENT or ENOTDIR returns r with its initial kind, carrying only
    // the device and the system's reason.
    if (stat(r.device.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            r.kind = PortRefusal::Kind::Missing;
            r.serialDevices = UsbFirst(serialDevices ? *serialDevices : SerialPortsPresent());
        }
        return r;
    }
    if (!S_ISCHR(st.st_mode)) {
        r.kind = PortRefusal::Kind::NotSerial;
        r.thing = S_ISDIR(st.st_mode) ? PortRefusal::Thing::Folder
                  : S_ISREG(st.st_mode) ? PortRefusal::Thing::File
                  : S_ISFIFO(st.st_mode) ? PortRefusal::Thing::Fifo
                                        : PortRefusal::Thing::Device;
        return r;
    }
    // A lock holder is believed only after the node is known to be a character device.
    if (failure.inUse || failure.holderPid) {
        r.kind = PortRefusal::Kind::InUse;
        r.holderPid = failure.holderPid;
        return r;
    }

    const bool inSessionGroup = std::find(user.sessionGroups.begin(), user.sessionGroups.end(), st.st_gid) !=
                                user.sessionGroups.end();
    // Picks one permission class the way POSIX does: owner if the uid matches, otherwise group if
    // the session has the file's gid, otherwise other. 06 means read and write: for crw-rw----
    // (0660) and a member of the group, (0660 & 060) >> 3 is 06.
    const unsigned rw = user.uid == st.st_uid ? (st.st_mode & 0600) >> 6
                        : inSessionGroup      ? (st.st_mode & 060) >> 3
                                              : st.st_mode & 06;
    // Root (uid 0) is never reported as Permission.
    if (user.uid != 0 && rw != 06) {
        r.kind = PortRefusal::Kind::Permission;
        r.user = user.name;
        r.owner = UserName(st.st_uid);
        r.group = GroupName(st.st_gid);
        r.mode = ModeText(st.st_mode);
        // Set when the group class has both read and write.
        r.groupMayUse = (st.st_mode & 060) == 060;
        r.inGroupSession = inSessionGroup;
        // Compared by name against the account database, so it can be true while inGroupSession is
        // false, as for a group the account joined after this process started.
        r.inGroupAccount = inSessionGroup || std::find(user.accountGroups.begin(), user.accountGroups.end(), r.group) !=
                                                 user.accountGroups.end();
        return r;
    }
    // Compared with false, so an unknown answer (nullopt) does not make the device non-serial.
    if (IsTerminalDevice(st.st_rdev) == false) {
        r.kind = PortRefusal::Kind::NotSerial;
        r.thing = PortRefusal::Thing::Device;
    } else if (failure.deniedBySystem) {
        r.kind = PortRefusal::Kind::InUse; // the mode lets this user in: another program holds it
    }
    return r;
}

} // namespace zr
