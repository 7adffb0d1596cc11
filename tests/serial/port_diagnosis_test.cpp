// The facts behind a refused port, gathered from real paths: device nodes made here with a given owner,
// group and mode (as root), a folder, a file, a missing path, a port held by another program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "serial/port_diagnosis.h"
#include "serial/port_list_posix.h"
#include "serial/serial_adapter.h"

namespace zr {
namespace {

using K = PortRefusal::Kind;

// Builds the failure record that DiagnosePort reads: the device path and the system's error text.
// For lock refusals it also records whether the port is held and by which process id. The defaults
// describe a plain refusal with no holder.
PortOpenFailure Failure(const QString& device, const QString& reason, bool inUse = false,
                        std::optional<qint64> pid = std::nullopt) {
    PortOpenFailure f;
    f.device = device;
    f.systemReason = reason;
    f.inUse = inUse;
    f.holderPid = pid;
    return f;
}

// A user with uid 65534 and name "nobody". The session groups (numeric, as a running process holds
// them) are set apart from the account groups (names). This lets a case make the two disagree.
PortUser Nobody(std::vector<gid_t> session, std::vector<std::string> account) {
    PortUser u;
    u.uid = 65534;
    u.name = "nobody";
    u.sessionGroups = std::move(session);
    u.accountGroups = std::move(account);
    return u;
}

// Looks up the dialout group's id and falls back to gid 20 when the group database has no such
// entry.
gid_t Dialout() {
    const group* g = getgrnam("dialout");
    return g ? g->gr_gid : 20;
}

// A character node for the first UART, made in a folder everyone may enter.
class DeviceNode {
public:
    // The folder is opened to 0755 so that another user (the forked child below) can reach the
    // node. made_ is true only if mknod, chown and chmod all succeed. The last chmod sets the
    // exact mode even if the umask stripped bits from what mknod was given.
    DeviceNode(mode_t mode, gid_t gid) {
        chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        path_ = dir_.filePath("ttyCable").toStdString();
        made_ = mknod(path_.c_str(), S_IFCHR | mode, makedev(4, 64)) == 0 && chown(path_.c_str(), 0, gid) == 0 &&
                chmod(path_.c_str(), mode) == 0;
    }
    bool made() const { return made_; }
    QString path() const { return QString::fromStdString(path_); }

private:
    // Owns the temporary folder, so destroying the DeviceNode removes the folder and the node
    // inside it.
    QTemporaryDir dir_;
    std::string path_;
    bool made_ = false;
};

// Each path exists but is not a tty, and every case gives the same ioctl error text. So the kind
// of thing must come from inspecting the path itself, not from the reason string.
TEST(PortDiagnosis, PathsThatAreNoSerialPort) {
    QTemporaryDir dir;
    QFile file(dir.filePath("radio.Rox"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        K kind;
        PortRefusal::Thing thing;
    } cases[] = {
        {fifo, K::NotSerial, PortRefusal::Thing::Fifo},
        {dir.path(), K::NotSerial, PortRefusal::Thing::Folder},
        {file.fileName(), K::NotSerial, PortRefusal::Thing::File},
        {"/dev/null", K::NotSerial, PortRefusal::Thing::Device},
        {"null", K::NotSerial, PortRefusal::Thing::Device}, // the serial library's short name
    };
    for (const auto& c : cases) {
        const PortRefusal r = DiagnosePort(Failure(c.path, "Inappropriate ioctl for device"), CurrentPortUser());
        EXPECT_EQ(r.kind, c.kind) << c.path.toStdString();
        EXPECT_EQ(r.thing, c.thing) << c.path.toStdString();
    }
}

TEST(PortDiagnosis, AMissingDeviceListsTheSerialDevicesThereUsbFirst) {
    // The devices are given non-USB first. The expected list puts /dev/ttyACM0 before /dev/ttyS0,
    // so DiagnosePort reorders them.
    const PortRefusal r = DiagnosePort(Failure("/dev/ttyUSB9", "No such file or directory"), CurrentPortUser(),
                                       std::vector<std::string>{"/dev/ttyS0", "/dev/ttyACM0"});
    EXPECT_EQ(r.kind, K::Missing);
    EXPECT_EQ(r.device, "/dev/ttyUSB9");
    EXPECT_EQ(r.serialDevices, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0"}));
    // A path whose parent folder is missing is also Missing, even with an empty reason and the
    // default user and device list.
    EXPECT_EQ(DiagnosePort(Failure("/no/such/folder/ttyUSB0", "")).kind, K::Missing);
    // No port chosen (no device at start-up) is not the folder /dev/.
    const PortRefusal none = DiagnosePort(Failure("", ""), CurrentPortUser(), std::vector<std::string>{});
    // The empty name must stay empty in the result rather than be resolved to the /dev folder and
    // reported as NotSerial.
    EXPECT_EQ(none.kind, K::Missing);
    EXPECT_EQ(none.device, "");
}

TEST(PortDiagnosis, OwnerGroupModeAndTheUsersGroups) {
    // Making a character node and chowning it to root both need root, so the test is skipped
    // otherwise.
    if (geteuid() != 0) GTEST_SKIP() << "device nodes are made as root";
    DeviceNode shared(0660, Dialout()), ownerOnly(0600, Dialout());
    ASSERT_TRUE(shared.made() && ownerOnly.made());
    // Each case fixes the node's mode and the user's account and session groups. The three flags
    // are the expected groupMayUse, inGroupAccount and inGroupSession.
    const struct {
        const char* name;
        const DeviceNode& node;
        PortUser user;
        K kind;
        bool groupMayUse, inAccount, inSession;
    } cases[] = {
        {"outside dialout", shared, Nobody({65534}, {"nogroup"}), K::Permission, true, false, false},
        {"joined, old session", shared, Nobody({65534}, {"nogroup", "dialout"}), K::Permission, true, true, false},
        {"owner only", ownerOnly, Nobody({65534, Dialout()}, {"dialout"}), K::Permission, false, true, true},
        // Mode lets the user in: the refusal was something else, the system's words stand.
        {"in dialout", shared, Nobody({65534, Dialout()}, {"dialout"}), K::Other, true, true, true},
    };
    for (const auto& c : cases) {
        const PortRefusal r = DiagnosePort(Failure(c.node.path(), "Permission denied"), c.user);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        // Only Permission results are checked for owner, group and mode, so other kinds stop here.
        if (r.kind != K::Permission) continue;
        EXPECT_EQ(r.owner, "root") << c.name;
        EXPECT_EQ(r.group, "dialout") << c.name;
        // The mode is in ls form: c for a character device, then rw for the owner, then rw for the
        // group when the mode is 0660.
        EXPECT_EQ(r.mode, c.groupMayUse ? "crw-rw----" : "crw-------") << c.name;
        EXPECT_EQ(r.user, "nobody") << c.name;
        EXPECT_EQ(r.groupMayUse, c.groupMayUse) << c.name;
        EXPECT_EQ(r.inGroupAccount, c.inAccount) << c.name;
        EXPECT_EQ(r.inGroupSession, c.inSession) << c.name;
    }
}

// The whole road as another user: the system refuses the open, and the diagnosis of that process says
// which group to join.
TEST(PortDiagnosis, OpenedAsAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    DeviceNode node(0660, Dialout());
    ASSERT_TRUE(node.made());
    // The forked child sends its verdict and diagnosis text through this pipe, because assertions
    // made in the child would not reach the parent's report.
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFd[0]);
        const gid_t groups[] = {65534};
        // The order is groups, then gid, then uid, because once setuid drops root the other two
        // calls would be refused. Exit code 3 marks a failed switch.
        if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const int fd = ::open(QFile::encodeName(node.path()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const bool refused = fd < 0 && errno == EACCES;
        // DiagnosePort runs with its defaults inside the child, so the user it describes is the
        // process that was just refused.
        const std::string text =
            (refused ? "refused\n" : "opened\n") +
            PortRefusalText(DiagnosePort(Failure(node.path(), "Permission denied")), Language::English);
        if (write(pipeFd[1], text.data(), text.size()) < 0) _exit(4);
        _exit(0);
    }
    close(pipeFd[1]);
    std::string out;
    char buf[512];
    // Reads until EOF. EOF comes only after the child exits, because the parent closed its own
    // write end first; without that close this loop would never end.
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Exit code 3 or 4 means the child could not switch user or could not write its report.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // rfind from position 0 checks that the output starts with "refused\n".
    EXPECT_EQ(out.rfind("refused\n", 0), 0u) << out;
    EXPECT_NE(out.find("Permission denied: " + node.path().toStdString() +
                       " (owner root, group dialout, mode crw-rw----)."),
              std::string::npos) << out;
    EXPECT_NE(out.find("You (nobody) are not in the group dialout. Fix: run\n    sudo usermod -aG dialout $USER\n"),
              std::string::npos) << out;
}

TEST(PortDiagnosis, APortHeldByAnotherProgram) {
    int master = -1, slave = -1;
    char name[256];
    // A pseudo-terminal gives a real tty path without hardware. The master stays open until the
    // end so the path remains usable by the adapters.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    // A lock that names its holder.
    PortRefusal r = DiagnosePort(Failure(name, "locked", true, 4242));
    EXPECT_EQ(r.kind, K::InUse);
    EXPECT_EQ(r.holderPid, 4242);
    // What the serial adapter itself reports when the port is already open.
    SerialAdapter first, second;
    first.setPortName(name);
    second.setPortName(name);
    const auto firstOpen = first.open();
    ASSERT_TRUE(firstOpen) << firstOpen.error();
    const auto secondOpen = second.open();
    // If the second open succeeds, nothing was refused, so the test releases everything and skips
    // instead of failing.
    if (secondOpen) {
        second.close();
        first.close();
        close(master);
        GTEST_SKIP() << "this user may open a port twice (root bypasses exclusive mode)";
    }
    // The adapter keeps the diagnosis of its last failed open, readable through refusal().
    EXPECT_EQ(second.refusal().kind, K::InUse) << secondOpen.error();
    EXPECT_TRUE(ErrorText(secondOpen).contains("is in use by another program")) << secondOpen.error();
    first.close();
    close(master);
}

} // namespace
} // namespace zr

namespace zr {
namespace {

// A small copy of /sys/class/tty: what has a driver is a port, a UART slot of type 0 is not.
TEST(PortList, TheSerialDevicesAreTheTtysWithADriverAndAChip) {
    // Builds a small sysfs tree. tty/<name>/device/driver is a symlink into drivers/, and
    // tty/<name>/type holds the UART type text.
    QTemporaryDir sys;
    const QString root = sys.path();
    QDir(root).mkpath("drivers/ftdi_sio");
    QDir(root).mkpath("drivers/serial8250");
    auto tty = [&](const QString& name, const QString& driver, const char* type) {
        QDir(root).mkpath("tty/" + name + "/device");
        // An empty driver name makes no link, as for a console.
        if (!driver.isEmpty()) QFile::link(root + "/drivers/" + driver, root + "/tty/" + name + "/device/driver");
        if (type) {
            QFile f(root + "/tty/" + name + "/type");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(type);
        }
    };
    tty("ttyUSB0", "ftdi_sio", nullptr);
    tty("ttyS0", "serial8250", "4\n");
    tty("ttyS1", "serial8250", "0\n"); // a slot without a chip
    tty("tty0", "", nullptr);          // a console: no driver behind it
    QDir(root).mkpath("tty/ptmx");
    // Traced: ttyS1 has type 0, tty0 has no driver and ptmx has no device folder. That leaves
    // ttyS0 and ttyUSB0, mapped under /dev in name order.
    EXPECT_EQ(SerialPortsInSysfs((root + "/tty").toStdString(), "/dev"),
              (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0"}));
    // A sysfs folder that does not exist yields an empty list.
    EXPECT_TRUE(SerialPortsInSysfs((root + "/none").toStdString(), "/dev").empty());
}

} // namespace
} // namespace zr
