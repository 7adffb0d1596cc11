// zrtool read, write and restore against zrsim, both as separate programs.
#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sim_process.h"
#include "zrtool_process.h"

namespace {

// ZR_FIXTURES is supplied at build time as the directory of the image fixtures.
const QString kFixtures = QStringLiteral(ZR_FIXTURES);

} // namespace

TEST(ZrtoolLink, ReadWriteRestoreThroughTheVirtualRadio) {
    QTemporaryDir dir;
    const QString saved = dir.filePath("radio.Pex"), read = dir.filePath("read.Rox"), backups = dir.filePath("bk");
    // The simulator starts from the three-channel image and writes its memory to saved when it
    // exits. An empty path means it did not start.
    SimProcess sim({"--image", kFixtures + "/three_channels.Pex", "--save", saved, "--no-pace"});
    ASSERT_FALSE(sim.path().isEmpty());

    ToolRun r = Zrtool({"read", "--port", sim.path(), read}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A .Rox file holds the image as hex text plus a line ending, so trimming and decoding it must
    // give the .Pex fixture's raw bytes. The one archive in the backup directory is a copy of that
    // file.
    EXPECT_EQ(QByteArray::fromHex(ReadAll(read).trimmed()), ReadAll(kFixtures + "/three_channels.Pex"));
    const QStringList archives = QDir(backups).entryList({"*.rox"});
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(ReadAll(QDir(backups).filePath(archives[0])), ReadAll(read));

    r = Zrtool({"write", "--port", sim.path(), kFixtures + "/default.Rox"}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = Zrtool({"read", "--port", sim.path(), dir.filePath("after.Pex"), "--no-backup"}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray after = ReadAll(dir.filePath("after.Pex"));
    const QByteArray fresh = QByteArray::fromHex(ReadAll(kFixtures + "/default.Rox").trimmed());
    // The first 16 bytes, which are 32 hex characters of read.Rox, survive the write. From byte 18
    // on the radio holds default.Rox. Bytes 16 and 17 are not compared.
    EXPECT_EQ(after.left(16), QByteArray::fromHex(ReadAll(read).left(32))); // the radio kept its identity
    EXPECT_EQ(after.mid(18), fresh.mid(18));
    EXPECT_EQ(QDir(backups).entryList({"*.rox"}).size(), 1); // --no-backup

    r = Zrtool({"restore", "--port", sim.path(), read}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Terminate returns the simulator's exit code, and only after it exits is saved written. Its
    // match with the fixture shows that restore put back the whole first image.
    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_EQ(ReadAll(saved), ReadAll(kFixtures + "/three_channels.Pex"));
}

TEST(ZrtoolLink, FailedReadLeavesFilesAsTheyWere) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.Rox"), backups = dir.filePath("bk");
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content\r\n");
    old.close();

    // With --retries 1 the read runs twice before giving up. The expected text starts with a
    // newline because the failure line follows the restart note.
    SimProcess sim({"--non-digit", "--faults-from", "4", "--no-pace"});
    const ToolRun r = Zrtool({"read", "--port", sim.path(), out, "--retries", "1"}, backups);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("\nzrtool: read failed: the radio's answer to ProgramRead held bytes that are not "
                               "digits")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("(after 2 attempts)"));
    EXPECT_EQ(r.err.count('\n'), 2); // one restart note, one failure line
    // The old output survives and the backup directory is never created, so a failed read writes
    // nothing.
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

    // A four-digit image and a missing file are refused with exit 1. Usage errors (no port, a .txt
    // ending, a non-numeric retry count) exit with 2.
    EXPECT_EQ(Zrtool({"write", "--port", sim.path(), bad.fileName()}, dir.path()).code, 1);
    EXPECT_EQ(Zrtool({"restore", "--port", sim.path(), dir.filePath("missing.Rox")}, dir.path()).code, 1);
    EXPECT_EQ(Zrtool({"read", dir.filePath("x.Rox")}, dir.path()).code, 2);                        // no port
    EXPECT_EQ(Zrtool({"read", "--port", sim.path(), dir.filePath("x.txt")}, dir.path()).code, 2);  // ending
    EXPECT_EQ(Zrtool({"read", "--port", sim.path(), "--retries", "x", dir.filePath("x.Rox")}, dir.path()).code, 2);
    // A port that cannot be opened exits 1, not 2, and the output file is not created.
    const ToolRun noPort = Zrtool({"read", "--port", dir.filePath("nothing"), dir.filePath("x.Rox")}, dir.path());
    EXPECT_EQ(noPort.code, 1);
    EXPECT_TRUE(noPort.err.startsWith("zrtool: read failed: cannot open")) << noPort.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.Rox")));

    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_TRUE(sim.errors().isEmpty()); // not one frame reached the radio
}

TEST(ZrtoolLink, ATraceCutByAFullDiskFailsTheCommandAfterAWholeRead) {
    QTemporaryDir dir;
    const QString out = dir.filePath("read.Rox"), trace = dir.filePath("cable.txt");
    SimProcess sim({"--image", kFixtures + "/three_channels.Pex", "--no-pace"});
    ASSERT_FALSE(sim.path().isEmpty());

    // A disk that fills up: zrtool may not write more than 4 KB to a file (the trace runs to ~10 KB).
    std::signal(SIGXFSZ, SIG_IGN);
    // The current limits are kept so they can be put back once zrtool has run.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 4096;
    // The child inherits this file-size cap and the ignored SIGXFSZ. Writes past 4096 bytes then
    // fail with an error instead of killing zrtool.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const ToolRun r = Zrtool({"--trace", trace, "read", "--port", sim.path(), out, "--no-backup"});
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("zrtool: read OK and " + out.toUtf8() + " written, but the trace " + trace.toUtf8() +
                                 " is incomplete: "))
        << r.err.toStdString();
    // The read file is small enough to fit under the cap, so it is complete even though the trace
    // was cut.
    EXPECT_EQ(QByteArray::fromHex(ReadAll(out).trimmed()), ReadAll(kFixtures + "/three_channels.Pex"));
    EXPECT_LE(QFile(trace).size(), 4096);
}
