// Who may use the port: a lock file left by a killed program never stops the next transfer, a live
// holder is named, and the same device under a second name is refused. Against zrsim on a real pty.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "serial/port_lock_posix.h"
#include "serial/serial_adapter.h"
#include "sim/sim_process.h"
#include "zrtool_process.h"

namespace zr {
namespace {

void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

// A process that has run and ended: its number names nobody now.
qint64 EndedProcess() {
    QProcess p;
    p.start("true", {});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

class PortLockTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SimProcess sim{{"--no-pace"}};
    QString lockFile;

    void SetUp() override {
        ASSERT_FALSE(sim.path().isEmpty());
        lockFile = PortLockFilePath(sim.path());
        ASSERT_FALSE(lockFile.isEmpty());
    }
    void TearDown() override { QFile::remove(lockFile); }
    ToolRun read(const QString& port) { return Zrtool({"read", "--port", port, dir.filePath("r.Rox"), "--no-backup"}); }
};

TEST_F(PortLockTest, AStaleLockFileNeverStopsTheNextRead) {
    const QByteArray stale[] = {QByteArray(), QByteArray::number(EndedProcess()) + "\nzrtool\n\n"};
    for (const QByteArray& content : stale) {
        WriteFile(lockFile, content);
        const ToolRun r = read(sim.path());
        EXPECT_EQ(r.code, 0) << content.toStdString() << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(lockFile)); // taken over, and released at the end
    }
}

TEST_F(PortLockTest, AnotherUsersStaleLockNamesTheFileAndHowToRemoveIt) {
    if (geteuid() != 0) GTEST_SKIP() << "a lock file of another user is made as root";
    // root's lock of an ended program, in the shared lock folder; zrtool runs as nobody, who may read it
    // but neither write nor remove it.
    WriteFile(lockFile, QByteArray::number(EndedProcess()) + "\nzrtool\n\n");
    ASSERT_TRUE(QFile::setPermissions(lockFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QProcess p;
    p.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", ZR_BINARY_DIR "/src/cli/zrtool", "read",
                        "--port", sim.path(), dir.filePath("r.Rox"), "--no-backup"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("the lock file " + lockFile.toUtf8() +
                             " was left by a program that no longer runs and cannot be removed"))
        << err.toStdString();
    EXPECT_TRUE(err.contains("remove it (sudo rm " + lockFile.toUtf8() + ") and try again")) << err.toStdString();
    EXPECT_TRUE(QFile::exists(lockFile));
}

TEST_F(PortLockTest, ALiveHolderIsNamedAndItsLockKept) {
    QProcess holder;
    holder.start("sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());
    WriteFile(lockFile, QByteArray::number(holder.processId()).rightJustified(10) + "\n"); // as uucp tools write it

    const ToolRun r = read(sim.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("is in use by another program (process " +
                               QByteArray::number(holder.processId()) + ")"))
        << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(lockFile));

    SerialAdapter port;
    port.setPortName(sim.path());
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.openFailure().kind, PortLockKind::InUse);
    EXPECT_EQ(port.openFailure().holderPid, holder.processId());

    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(read(sim.path()).code, 0); // its program gone, the lock no longer counts
}

TEST_F(PortLockTest, TheSameDeviceUnderAnotherNameIsRefused) {
    const QString link = dir.filePath("radio-link");
    ASSERT_TRUE(QFile::link(sim.path(), link));
    const QByteArray inUse = "is in use by another program (process " + QByteArray::number(getpid()) + ")";
    for (const auto& [held, other] : {std::pair{sim.path(), link}, std::pair{link, sim.path()}}) {
        SerialAdapter holder;
        holder.setPortName(held);
        const auto holding = holder.open();
        ASSERT_TRUE(holding) << holding.error();
        EXPECT_TRUE(QFile::exists(PortLockFilePath(held))); // the very file the serial port takes

        const ToolRun r = read(other);
        EXPECT_EQ(r.code, 1) << other.toStdString();
        EXPECT_TRUE(r.err.contains(inUse)) << r.err.toStdString();

        SerialAdapter second;
        second.setPortName(other);
        const auto refused = second.open();
        EXPECT_FALSE(refused);
        EXPECT_EQ(second.openFailure().kind, PortLockKind::InUse);
        EXPECT_EQ(second.openFailure().holderPid, getpid());
        EXPECT_TRUE(ErrorText(refused).contains(QString::fromLatin1(inUse))) << refused.error();
        holder.close();
        const auto reopened = second.open();
        EXPECT_TRUE(reopened) << reopened.error(); // free again once closed
    }
}

TEST(PortLockText, InUseNamesTheProcessOnlyWhenKnown) {
    EXPECT_EQ(PortInUseText(4711), "the port is in use by another program (process 4711)");
    EXPECT_EQ(PortInUseText(0), "the port is in use by another program");
}

} // namespace
} // namespace zr
