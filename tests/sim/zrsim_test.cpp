// zrsim as a program: its options, its device, its memory saved on exit.
#include <gtest/gtest.h>

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <csignal>
#include <QTemporaryDir>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "link/commands.h"
#include "link/frame.h"
#include "sim/sim_process.h"

namespace {

// Sends one frame on the device and collects what comes back within the time given.
std::vector<uint8_t> Exchange(const QString& path, const std::vector<uint8_t>& frame, size_t expect) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) return {};
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    [[maybe_unused]] auto n = ::write(fd, frame.data(), frame.size());
    std::vector<uint8_t> got;
    uint8_t buf[256];
    while (got.size() < expect) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{2, 0};
        if (::select(fd + 1, &set, nullptr, nullptr, &tv) <= 0) break;
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r <= 0) break;
        got.insert(got.end(), buf, buf + r);
    }
    ::close(fd);
    return got;
}

} // namespace

TEST(Zrsim, AnswersOnItsDeviceAndSavesItsMemoryOnTerm) {
    QTemporaryDir dir;
    const QString link = dir.filePath("radio"), saved = dir.filePath("saved.Rox");
    SimProcess sim({"--save", saved, "--link", link});
    ASSERT_TRUE(sim.path().startsWith("/dev/pts/")) << sim.path().toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.path());

    // A block write through the link, as a host at 1200 baud would send it (two exchanges: the device
    // may be opened and closed between them, as the programs do).
    const auto start = zr::FrameBytes(zr::CommandText(zr::Command::StartProgram));
    EXPECT_EQ(Exchange(link, start, 26).size(), 26u);
    const std::string data(32, 'A');
    const auto write = zr::FrameBytes(zr::CommandText(zr::Command::ProgramWrite, 127, data));
    EXPECT_EQ(Exchange(sim.path(), write, 47 + 13).size(), 60u);

    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_FALSE(QFileInfo::exists(link));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    ASSERT_EQ(text.size(), 1026);
    EXPECT_EQ(text.mid(992, 32), QByteArray(32, 'A'));
    EXPECT_TRUE(text.endsWith("\r\n"));
}

TEST(Zrsim, PacesAtTheLineSpeed) {
    SimProcess sim({});
    const auto start = zr::FrameBytes(zr::CommandText(zr::Command::StartProgram));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Exchange(sim.path(), start, 26).size(), 26u);
    // 26 characters of 10 bits at 1200 baud: 217 ms.
    EXPECT_GE(t.elapsed(), 200);
}

TEST(Zrsim, RefusesBadOptionsAndFiles) {
    QTemporaryDir dir;
    auto run = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim"), args);
        p.waitForFinished(5000);
        return p.exitCode();
    };
    EXPECT_EQ(run({"--latency"}), 2);
    EXPECT_EQ(run({"--bogus"}), 2);
    EXPECT_EQ(run({"--save", dir.filePath("x.txt")}), 2);
    EXPECT_EQ(run({"--image", dir.filePath("missing.Pex")}), 1);
    EXPECT_EQ(run({"--help"}), 0);
}

TEST(Zrsim, LinkReplacesOnlyAnOldLink) {
    QTemporaryDir dir;
    // A file in the way is left as it is and zrsim does not start.
    const QString file = dir.filePath("notes.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QProcess p;
    p.start(QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim"), {"--link", file});
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");

    // A link left by an earlier run, pointing at a device that is gone, is replaced.
    const QString link = dir.filePath("radio");
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), link));
    SimProcess sim({"--link", link});
    ASSERT_FALSE(sim.path().isEmpty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.path());
}

TEST(Zrsim, CountStartsABatchEachWithItsOwnDeviceMemoryAndSave) {
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim"),
            {"--count", "3", "--no-pace", "--save", dir.filePath("radio.Rox"), "--link", dir.filePath("r%n")});
    QStringList paths;
    while (paths.size() < 3 && (p.canReadLine() || p.waitForReadyRead(5000)))
        while (p.canReadLine()) paths << QString::fromLocal8Bit(p.readLine()).trimmed();
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(QSet<QString>(paths.begin(), paths.end()).size(), 3);
    // A block written into the second radio lands in its memory only.
    const std::string data(32, 'A');
    const auto write = zr::FrameBytes(zr::CommandText(zr::Command::ProgramWrite, 127, data));
    EXPECT_EQ(Exchange(dir.filePath("r2"), write, 47 + 13).size(), 60u);
    EXPECT_EQ(QFileInfo(dir.filePath("r3")).symLinkTarget(), paths[2]);

    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("r1")));
    for (int n = 1; n <= 3; ++n) {
        QFile f(dir.filePath(QStringLiteral("radio-%1.Rox").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        const QByteArray text = f.readAll();
        // Serial numbers of a batch: ZR18000001, ZR18000002, ZR18000003 (as hexadecimal ASCII).
        EXPECT_EQ(text.left(20), QByteArray("5A52313830303030303") + char('0' + n)) << n;
        EXPECT_EQ(text.mid(992, 32) == QByteArray(32, 'A'), n == 2) << n;
    }
    const auto refused = [](const QStringList& args) {
        QProcess q;
        q.start(QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim"), args);
        q.waitForFinished(5000);
        return q.exitCode();
    };
    EXPECT_EQ(refused({"--count", "0"}), 2);
    EXPECT_EQ(refused({"--count", "65"}), 2);
}
