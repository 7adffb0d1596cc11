// zrtool read, write and restore against zrsim, both as separate programs.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "image/alignment_rule.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"
#include "sim/sim_process.h"
#include "zrtool_process.h"

namespace {

const QString kFixtures = QStringLiteral(ZR_FIXTURES);

} // namespace

TEST(ZrtoolLink, ReadWriteRestoreThroughTheVirtualRadio) {
    QTemporaryDir dir;
    const QString saved = dir.filePath("radio.Pex"), read = dir.filePath("read.Rox"), backups = dir.filePath("bk");
    SimProcess sim({"--image", kFixtures + "/three_channels.Pex", "--save", saved, "--no-pace"});
    ASSERT_FALSE(sim.path().isEmpty());

    ToolRun r = Zrtool({"read", "--port", sim.path(), read}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QByteArray::fromHex(ReadAll(read).trimmed()), ReadAll(kFixtures + "/three_channels.Pex"));
    const QStringList archives = QDir(backups).entryList({"*.rox"});
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(ReadAll(QDir(backups).filePath(archives[0])), ReadAll(read));

    // default.Rox is what `zrtool new` writes: a template, never this radio's own although the serial
    // numbers match, so the radio keeps its alignment.
    r = Zrtool({"write", "--port", sim.path(), kFixtures + "/default.Rox"}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("kept its own alignment")) << r.out.toStdString();
    r = Zrtool({"read", "--port", sim.path(), dir.filePath("after.Pex"), "--no-backup"}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray after = ReadAll(dir.filePath("after.Pex"));
    const std::string fresh = ReadAll(kFixtures + "/default.Rox").trimmed().toStdString();
    const QByteArray expected = QByteArray::fromHex(
        QByteArray::fromStdString(*zr::KeepRadioAlignment(fresh, ReadAll(read).trimmed().toStdString())));
    EXPECT_EQ(after.left(16), QByteArray::fromHex(ReadAll(read).left(32))); // the radio kept its identity
    EXPECT_EQ(after.mid(18), expected.mid(18));
    EXPECT_NE(after.mid(18, 45), QByteArray::fromHex(QByteArray::fromStdString(fresh)).mid(18, 45));
    EXPECT_EQ(QDir(backups).entryList({"*.rox"}).size(), 1); // --no-backup

    r = Zrtool({"restore", "--port", sim.path(), read}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_EQ(ReadAll(saved), ReadAll(kFixtures + "/three_channels.Pex"));
}

// A radio whose memory fails its checks is read exactly as it is, and said so; its file is then refused
// by write as any damaged file is.
TEST(ZrtoolLink, AReadOfADamagedRadioSaysWhichChecksFail) {
    QTemporaryDir dir;
    QByteArray image = ReadAll(kFixtures + "/default.Rox").trimmed();
    image[2 * 30] = image[2 * 30] == '0' ? '1' : '0'; // a calibration byte: the alignment checksum fails
    const QString damaged = dir.filePath("damaged.Rox"), read = dir.filePath("read.Rox");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(image);
    f.close();
    SimProcess sim({"--image", damaged, "--no-pace"});
    ToolRun r = Zrtool({"read", "--port", sim.path(), read, "--no-backup"}, dir.filePath("bk"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.toStdString(), "zrtool: warning: the radio's memory fails its checks: the alignment checksum, the image checksum; the file "
                                   "keeps it as read (write refuses it without --force)\n");
    EXPECT_EQ(ReadAll(read).trimmed(), image);
    r = Zrtool({"write", "--port", sim.path(), read}, dir.filePath("bk"));
    EXPECT_EQ(r.code, 1);
}

TEST(ZrtoolLink, FailedReadLeavesFilesAsTheyWere) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.Rox"), backups = dir.filePath("bk");
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content\r\n");
    old.close();

    SimProcess sim({"--non-digit", "--faults-from", "4", "--no-pace"});
    const ToolRun r = Zrtool({"read", "--port", sim.path(), out, "--retries", "1"}, backups);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("\nzrtool: read failed: the radio's answer to ProgramRead held bytes that are not "
                               "digits")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("(after 2 attempts)"));
    EXPECT_EQ(r.err.count('\n'), 2); // one restart note, one failure line
    EXPECT_EQ(ReadAll(out), "old content\r\n");
    EXPECT_FALSE(QDir(backups).exists());
}

TEST(ZrtoolLink, RefusalsAndUsage) {
    QTemporaryDir dir;
    SimProcess sim({"--verbose", "--no-pace"});
    QFile bad(dir.filePath("bad.Rox"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("0123\r\n");
    bad.close();

    EXPECT_EQ(Zrtool({"write", "--port", sim.path(), bad.fileName()}, dir.path()).code, 1);
    EXPECT_EQ(Zrtool({"restore", "--port", sim.path(), dir.filePath("missing.Rox")}, dir.path()).code, 1);
    EXPECT_EQ(Zrtool({"read", dir.filePath("x.Rox")}, dir.path()).code, 2);                        // no port
    EXPECT_EQ(Zrtool({"read", "--port", sim.path(), dir.filePath("x.txt")}, dir.path()).code, 2);  // ending
    EXPECT_EQ(Zrtool({"read", "--port", sim.path(), "--retries", "x", dir.filePath("x.Rox")}, dir.path()).code, 2);
    const ToolRun noPort = Zrtool({"read", "--port", dir.filePath("nothing"), dir.filePath("x.Rox")}, dir.path());
    EXPECT_EQ(noPort.code, 1);
    EXPECT_TRUE(noPort.err.startsWith("zrtool: read failed: cannot open")) << noPort.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.Rox")));

    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_TRUE(sim.errors().isEmpty()); // not one frame reached the radio
}

namespace {

// The default image with one byte changed: its checksums no longer hold.
QString DamagedImage(const QTemporaryDir& dir, int byte) {
    QByteArray hex = ReadAll(kFixtures + "/default.Rox").trimmed();
    hex.replace(2 * byte + 1, 1, hex.at(2 * byte + 1) == '0' ? "1" : "0");
    const QString path = dir.filePath(QStringLiteral("damaged%1.Rox").arg(byte));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(hex + "\r\n");
    return path;
}

// A count byte that puts a section outside the image, with every checksum sealed around it.
QString SealedImageWithByte(const QTemporaryDir& dir, int byte, uint8_t value) {
    zr::Image image = zr::DefaultImage();
    image[byte] = value;
    zr::Sections s = zr::ReadDistinguish(image);
    image = zr::AssembleImage(s);
    if (byte == 417) { // the signalling count, which sealing sets to what the section holds
        image[417] = value;
        zr::SealSection(image, 416, 3 + 3 * 23, 418); // the section as a split takes it
        zr::SealSection(image, 0, zr::kImageBytes, zr::kImageChecksumByte);
    }
    const QString path = dir.filePath(QStringLiteral("count%1-%2.Rox").arg(byte).arg(value));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::fromStdString(image.hex()) + "\r\n");
    return path;
}

} // namespace

TEST(ZrtoolLink, CountsOutsideTheImageAreNamedByCheckAndRefusedByWriteAndRestore) {
    QTemporaryDir dir;
    struct Case {
        int byte;
        uint8_t value;
        const char* checkLine; // what check says of it
        const char* refusal;   // what write and restore name
    } cases[] = {
        {126, 17, "channel count       WRONG  (holds 17, 0 to 16)", "the channel count (17, not 0 to 16)"},
        {417, 5, "signalling count    WRONG  (holds 5, 0 to 3 within the image)",
         "the signalling count (5, does not fit the image)"},
        {126, 28, "signalling          WRONG  (lies past the end of the image)",
         "the signalling checksum (the section lies past the end of the image)"},
    };
    for (const auto& c : cases) {
        const QString image = SealedImageWithByte(dir, c.byte, c.value);
        const ToolRun check = Zrtool({"check", image});
        EXPECT_EQ(check.code, 1) << check.out.toStdString();
        EXPECT_TRUE(check.out.contains(c.checkLine)) << check.out.toStdString();
        EXPECT_FALSE(check.out.contains("ok  (missing)")) << check.out.toStdString();
        for (const char* command : {"write", "restore"}) {
            // Refused before the port: one that does not exist is never reached.
            const ToolRun r = Zrtool({command, "--port", "/nonexistent/tty", image}, dir.filePath("bk"));
            EXPECT_EQ(r.code, 1) << command << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("not sent, the radio would not accept it")) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(c.refusal)) << command << r.err.toStdString();
        }
    }
}

TEST(ZrtoolLink, DamagedImageIsRefusedBeforeThePortUnlessForced) {
    QTemporaryDir dir;
    const QString saved = dir.filePath("radio.Pex"), backups = dir.filePath("bk");
    SimProcess sim({"--image", kFixtures + "/three_channels.Pex", "--save", saved, "--no-pace"});
    ASSERT_FALSE(sim.path().isEmpty());
    struct Case {
        const char* command;
        int byte;
        QString port;
        bool force;
        int code;
        const char* says;
    } cases[] = {
        // Refused before the port is touched: a port that does not exist is never reached.
        {"write", 30, "/nonexistent/tty", false, 1, "the alignment checksum, the image checksum do not hold (--force"},
        {"restore", 500, sim.path(), false, 1, "not sent, the radio would not accept it: the image checksum does not hold"},
        {"write", 40, sim.path(), false, 1, "the alignment checksum"},
        {"write", 30, sim.path(), true, 0, "warning: --force: sending"},
    };
    for (const auto& c : cases) {
        QStringList args{c.command, "--port", c.port, DamagedImage(dir, c.byte)};
        if (c.force) args << "--force";
        const ToolRun r = Zrtool(args, backups);
        EXPECT_EQ(r.code, c.code) << c.command << c.byte << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        if (c.code != 0) {
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        }
    }
    // Only the forced write reached the radio.
    ASSERT_EQ(sim.Terminate(), 0);
    const QByteArray radio = ReadAll(saved);
    const QByteArray before = ReadAll(kFixtures + "/three_channels.Pex");
    EXPECT_EQ(radio.left(18), before.left(18));
    EXPECT_EQ(radio.mid(18), QByteArray::fromHex(ReadAll(DamagedImage(dir, 30)).trimmed()).mid(18));
}

TEST(ZrtoolLink, StoppedWriteSaysWhatTheRadioHoldsAndNamesItsBackup) {
    QTemporaryDir dir;
    const QString backups = dir.filePath("bk");
    struct Case {
        const char* name;
        QStringList simArgs;
        QStringList extra;
        const char* says;
        bool namesBackup;
    } cases[] = {
        // Identity and speed change answered, dead in the blocks; --read-first made the backup just before.
        {"dead in the blocks", {"--hang-up-after", "51"}, {"--read-first"}, "the radio now holds part of the image (", true},
        {"dead before any block", {"--hang-up-after", "3"}, {}, "The radio is unchanged", false},
        {"silent", {"--silent"}, {}, "The radio is unchanged", false},
    };
    for (const auto& c : cases) {
        SimProcess sim(QStringList{"--image", kFixtures + "/three_channels.Pex", "--no-pace"} + c.simArgs);
        ASSERT_FALSE(sim.path().isEmpty());
        const ToolRun r =
            Zrtool(QStringList{"write", "--port", sim.path(), kFixtures + "/default.Rox", "--retries", "0"} + c.extra,
                   backups);
        EXPECT_EQ(r.code, 1) << c.name;
        const QString err = QString::fromUtf8(r.err);
        EXPECT_TRUE(err.contains(c.says, Qt::CaseInsensitive)) << c.name << ": " << err.toStdString();
        const QStringList archives = QDir(backups).entryList({"*.rox"});
        if (c.namesBackup) {
            ASSERT_EQ(archives.size(), 1) << c.name;
            EXPECT_TRUE(err.contains("the backup this run made of this radio: " + QDir(backups).filePath(archives[0])))
                << err.toStdString();
        }
    }
}

TEST(ZrtoolLink, SignalInTheBlockPhaseStopsClosesThePortAndSaysSo) {
    QTemporaryDir dir;
    const QString backups = dir.filePath("bk"), trace = dir.filePath("trace.txt");
    // Paced at the line speed, with a pause per reply: the block phase lasts long enough to be hit.
    SimProcess sim({"--image", kFixtures + "/three_channels.Pex", "--latency", "60"});
    ASSERT_FALSE(sim.path().isEmpty());
    ASSERT_EQ(Zrtool({"read", "--port", sim.path(), dir.filePath("before.Rox")}, backups).code, 0);

    struct Case {
        int signal;
        int code;
        const char* name;
    } cases[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}, {SIGHUP, 129, "SIGHUP"}};
    for (const auto& c : cases) {
        QFile::remove(trace);
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZRPROG_BACKUP_DIR", backups);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool"),
                   {"write", "--port", sim.path(), kFixtures + "/default.Rox", "--trace", trace});
        ASSERT_TRUE(tool.waitForStarted(5000));
        // Wait until a few blocks have gone out at 9600 baud (after the reads of the radio's alignment).
        for (int i = 0; i < 300 && ReadAll(trace).count(" 9600  TX") < 10; ++i) QThread::msleep(20);
        ASSERT_GE(ReadAll(trace).count(" 9600  TX"), 10) << c.name;
        ::kill(static_cast<pid_t>(tool.processId()), c.signal);
        ASSERT_TRUE(tool.waitForFinished(5000)) << c.name;
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(tool.exitCode(), c.code) << c.name;
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("write failed: stopped by %1; the radio now holds part of the image").arg(c.name)))
            << err.toStdString();
        // No read first: no backup of this very radio is known, and none found by serial number is named.
        EXPECT_TRUE(err.contains("No backup of this radio was made in this run, so none is named")) << err.toStdString();
        EXPECT_FALSE(err.contains(backups)) << err.toStdString();
        // One line for it (a restart note may come before it: the radio's late reply to the last run).
        EXPECT_EQ(err.trimmed().split('\n').last(), err.mid(err.indexOf("zrtool: write failed")).trimmed());
    }
    // The port was closed and released: the next transfer on it runs and the radio answers again.
    QThread::msleep(300);
    const ToolRun after = Zrtool({"write", "--port", sim.path(), kFixtures + "/default.Rox"}, backups);
    EXPECT_EQ(after.code, 0) << after.err.toStdString();
}

TEST(ZrtoolLink, ATraceCutByAFullDiskFailsTheCommandAfterAWholeRead) {
    QTemporaryDir dir;
    const QString out = dir.filePath("read.Rox"), trace = dir.filePath("cable.txt");
    SimProcess sim({"--image", kFixtures + "/three_channels.Pex", "--no-pace"});
    ASSERT_FALSE(sim.path().isEmpty());

    // A disk that fills up: zrtool may not write more than 4 KB to a file (the trace runs to ~10 KB).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const ToolRun r = Zrtool({"--trace", trace, "read", "--port", sim.path(), out, "--no-backup"});
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("zrtool: read OK and " + out.toUtf8() + " written, but the trace " + trace.toUtf8() +
                                 " is incomplete: "))
        << r.err.toStdString();
    EXPECT_EQ(QByteArray::fromHex(ReadAll(out).trimmed()), ReadAll(kFixtures + "/three_channels.Pex"));
    EXPECT_LE(QFile(trace).size(), 4096);
}

TEST(ZrtoolLink, ATraceNamedAsTheImageIsRefusedBeforeThePortOpens) {
    QTemporaryDir dir;
    const QString mine = dir.filePath("mine.Rox");
    ASSERT_TRUE(QFile::copy(kFixtures + "/default.Rox", mine));
    SimProcess sim({"--verbose", "--no-pace"});
    ASSERT_FALSE(sim.path().isEmpty());
    for (const char* command : {"write", "restore"}) {
        const ToolRun r = Zrtool({"--trace", mine, command, "--port", sim.path(), mine}, dir.filePath("bk"));
        EXPECT_EQ(r.code, 2) << command << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("the trace " + mine.toUtf8() + " and IN " + mine.toUtf8() + " are the same file"))
            << r.err.toStdString();
        EXPECT_EQ(ReadAll(mine), ReadAll(kFixtures + "/default.Rox")) << command;
    }
    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_TRUE(sim.errors().isEmpty()); // not one frame reached the radio
}

TEST(ZrtoolLink, AFifoGivenAsThePortIsNamedAsOne) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ToolRun r = Zrtool({"read", "--port", fifo, dir.filePath("x.Rox"), "--no-backup"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(fifo.toUtf8() + " is not a serial port (a named pipe (FIFO)).")) << r.err.toStdString();
}

TEST(ZrtoolLink, OnePortReadsIntoAFolderNotYetMadeWhenItEndsInASlash) {
    QTemporaryDir dir;
    SimProcess sim({"--image", kFixtures + "/three_channels.Pex", "--no-pace"});
    ASSERT_FALSE(sim.path().isEmpty());
    QFile hub(dir.filePath("hub.txt"));
    ASSERT_TRUE(hub.open(QIODevice::WriteOnly));
    hub.write(sim.path().toUtf8() + "\n");
    hub.close();
    const QString before = QDir::currentPath(); // given back: later tests' shells start in it
    QDir::setCurrent(dir.path());
    const ToolRun r = Zrtool({"read", "--ports-from", "hub.txt", "radios/", "--no-backup"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QByteArray::fromHex(ReadAll(dir.filePath("radios/ZR18000001.Rox")).trimmed()),
              ReadAll(kFixtures + "/three_channels.Pex"));
    // Without the slash a name that is no image file is still refused, and says how a folder is named.
    const ToolRun plain = Zrtool({"read", "--ports-from", "hub.txt", "more", "--no-backup"});
    EXPECT_EQ(plain.code, 2);
    EXPECT_TRUE(plain.err.contains("OUT must end in .Pex or .Rox; a folder DIR ends in /")) << plain.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("more")));
    QDir::setCurrent(before);
}
