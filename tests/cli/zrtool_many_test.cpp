// zrtool on several virtual radios at once: every radio served in one run, a fault on one port
// reported for that port only, and the table and rerun line at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "image/alignment_rule.h"
#include "image/sections.h"
#include "image_text.h"
#include "sim/sim_process.h"
#include "sim/virtual_radio.h"
#include "zrtool_process.h"

namespace {

const QString kFixtures = QStringLiteral(ZR_FIXTURES);

QStringList PortArgs(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) out << "--port" << p;
    return out;
}

// The memory of radio n of a batch started from a file: its serial counted up as zrsim does it.
QByteArray BatchRadio(const QString& file, int n) {
    const QByteArray raw = ReadAll(file);
    std::array<uint8_t, 512> m{};
    std::copy(raw.begin(), raw.end(), m.begin());
    zr::CountUpSerial(m, n - 1);
    return QByteArray(reinterpret_cast<const char*>(m.data()), 512);
}

// The table row of a port: its cells split at two or more spaces.
QStringList Row(const QByteArray& out, const QString& port) {
    for (const QString& line : QString::fromUtf8(out).split('\n'))
        if (line.startsWith(port + "  ")) return line.split(QRegularExpression("\\s{2,}"));
    return {};
}

} // namespace

TEST(ZrtoolMany, WriteIntoFourRadiosEachKeepsItsIdentity) {
    QTemporaryDir dir;
    const QString pex = kFixtures + "/three_channels.Pex", in = kFixtures + "/default.Rox";
    SimBatch sims({"--count", "4", "--image", pex, "--save", dir.filePath("radio-%n.Pex"), "--no-pace"});
    ASSERT_EQ(sims.paths().size(), 4);

    const QString backups = dir.filePath("bk");
    const ToolRun r = Zrtool(QStringList{"write", "--read-first"} + PortArgs(sims.paths()) +
                                 QStringList{in, "--trace", dir.filePath("cable.txt")},
                             backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(sims.Terminate(), 0);
    // --read-first: every radio read, with a backup of its own, just before its write.
    QSet<QByteArray> before;
    for (const QString& b : QDir(backups).entryList({"*.rox"}))
        before << QByteArray::fromHex(ReadAll(QDir(backups).filePath(b)).trimmed());
    EXPECT_EQ(before, (QSet<QByteArray>{BatchRadio(pex, 1), BatchRadio(pex, 2), BatchRadio(pex, 3), BatchRadio(pex, 4)}));
    EXPECT_EQ(r.err.count("read first: the radio's image is kept in "), 4) << r.err.toStdString();

    const QByteArray image = QByteArray::fromHex(ReadAll(in).trimmed());
    for (int n = 1; n <= 4; ++n) {
        const QString port = sims.paths()[n - 1];
        EXPECT_TRUE(r.out.contains((port + ": write OK: " + in).toUtf8())) << r.out.toStdString();
        EXPECT_EQ(Row(r.out, port).mid(1, 2), (QStringList{QStringLiteral("ZR1800000%1").arg(n), "OK"})) << r.out.toStdString();
        const QByteArray radio = ReadAll(dir.filePath(QStringLiteral("radio-%1.Pex").arg(n)));
        ASSERT_EQ(radio.size(), 512) << n;
        EXPECT_EQ(radio.left(16), BatchRadio(pex, n).left(16)) << n; // its own identity block
        // IN is what `zrtool new` writes: a template, no radio's own, so every radio keeps its own alignment
        // (radio 1 too, whose serial number IN bears).
        const std::string own = BatchRadio(pex, n).toHex().toUpper().toStdString();
        zr::Image merged = zr::test::Img(own.substr(0, 32) + image.toHex().toUpper().toStdString().substr(32));
        zr::SealSection(merged, 0, zr::kIdentityBytes, zr::kIdentityBytes - 1);
        const std::string expected = *zr::KeepRadioAlignment(merged.hex(), own);
        EXPECT_EQ(radio.mid(18).toHex().toUpper().toStdString(), expected.substr(36)) << n;
        // One trace per port, named by its device.
        EXPECT_TRUE(ReadAll(dir.filePath("cable-" + QFileInfo(port).fileName() + ".txt")).contains(" 9600  TX")) << n;
    }
}

TEST(ZrtoolMany, ReadIntoAFolderNamedBySerialWithPortsFromAFile) {
    QTemporaryDir dir;
    const QString pex = kFixtures + "/three_channels.Pex", backups = dir.filePath("bk");
    SimBatch sims({"--count", "3", "--image", pex, "--no-pace"});
    SimProcess twin({"--image", pex, "--no-pace"}); // the same serial number as the batch's first radio
    ASSERT_EQ(sims.paths().size(), 3);
    ASSERT_FALSE(twin.path().isEmpty());
    QFile list(dir.filePath("ports.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(("# the hub\n" + sims.paths().join("\n") + "\n\n  " + twin.path() + "  \n").toUtf8());
    list.close();

    const ToolRun r = Zrtool({"read", "--ports-from", list.fileName(), dir.filePath("radios")}, backups);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString twinName = "ZR18000001-" + QFileInfo(twin.path()).fileName() + ".Rox";
    const QStringList names = QDir(dir.filePath("radios")).entryList(QDir::Files);
    // Which of the two radios with ZR18000001 finishes first is a race; one takes the plain name.
    ASSERT_EQ(names.size(), 4) << names.join(' ').toStdString();
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(names.contains(QStringLiteral("ZR1800000%1.Rox").arg(n)));
    EXPECT_TRUE(names.contains(twinName) ||
                names.contains("ZR18000001-" + QFileInfo(sims.paths()[0]).fileName() + ".Rox")) << names.join(' ').toStdString();
    for (const QString& name : names) {
        const QByteArray read = QByteArray::fromHex(ReadAll(dir.filePath("radios/" + name)).trimmed());
        const int n = name.mid(9, 1).toInt();
        EXPECT_EQ(read, BatchRadio(pex, n)) << name.toStdString();
    }
    // Each radio has its own automatic backup, also when they finish in the same second (the twins may
    // share one: the same serial in the same second replaces, and they hold the same bytes).
    QSet<QByteArray> kept;
    for (const QString& b : QDir(backups).entryList({"*.rox"})) kept << ReadAll(QDir(backups).filePath(b));
    EXPECT_EQ(kept.size(), 3);
}

TEST(ZrtoolMany, ASilentRadioAndAHangUpFailOnlyTheirOwnPorts) {
    QTemporaryDir dir;
    const QString pex = kFixtures + "/three_channels.Pex", in = kFixtures + "/default.Rox", backups = dir.filePath("bk");
    SimBatch good({"--count", "2", "--image", pex, "--save", dir.filePath("good.Pex"), "--no-pace"});
    SimProcess silent({"--silent", "--no-pace"});
    SimProcess hangUp({"--image", pex, "--hang-up-after", "20", "--no-pace"}); // dead in the blocks
    ASSERT_EQ(good.paths().size(), 2);
    const QStringList ports = QStringList{good.paths()[0], silent.path(), hangUp.path(), good.paths()[1]};

    const ToolRun r = Zrtool(QStringList{"write"} + PortArgs(ports) + QStringList{in, "--retries", "1"}, backups);
    EXPECT_EQ(r.code, 1);
    const QString err = QString::fromUtf8(r.err);
    // Each failed port says what a single write says, with its port in front.
    EXPECT_TRUE(err.contains("zrtool: " + silent.path() + ": write failed: the radio did not answer StartProgram")) << err.toStdString();
    EXPECT_TRUE(err.contains(silent.path() + ": write failed:") && err.contains("The radio is unchanged", Qt::CaseInsensitive));
    EXPECT_TRUE(err.contains("zrtool: " + hangUp.path() + ": write failed: ") &&
                err.contains("; the radio now holds part of the image ("))
        << err.toStdString();
    // The table: the good ones OK, the silent one unchanged, the other half-written.
    EXPECT_EQ(Row(r.out, good.paths()[0]).value(2), "OK") << r.out.toStdString();
    EXPECT_EQ(Row(r.out, good.paths()[1]).value(2), "OK");
    EXPECT_EQ(Row(r.out, silent.path()).value(1), "-");
    EXPECT_TRUE(Row(r.out, silent.path()).value(2).startsWith("failed, radio unchanged: the radio did not answer"));
    EXPECT_TRUE(Row(r.out, hangUp.path()).value(2).startsWith("half-written (")) << r.out.toStdString();
    EXPECT_EQ(Row(r.out, hangUp.path()).value(1), "ZR18000001");
    // The last line names just the failed ports, ready to run again.
    EXPECT_EQ(err.trimmed().split('\n').last(), QStringLiteral("zrtool: 2 of 4 ports failed; to run just those again: --port %1 --port %2")
                                                   .arg(silent.path(), hangUp.path()));
    // The good radios were written whole, each with its own alignment kept (bytes 18-62: IN is a template,
    // radio 1's although it bears its serial number), the rest IN's.
    ASSERT_EQ(good.Terminate(), 0);
    const QByteArray image = QByteArray::fromHex(ReadAll(in).trimmed());
    for (int n = 1; n <= 2; ++n) {
        const QByteArray radio = ReadAll(dir.filePath(QStringLiteral("good-%1.Pex").arg(n)));
        EXPECT_EQ(radio.mid(18, 45), BatchRadio(pex, n).mid(18, 45)) << n;
        EXPECT_EQ(radio.mid(97), image.mid(97)) << n;
    }
}

TEST(ZrtoolMany, PortNamedTwiceAndOtherUsageErrors) {
    QTemporaryDir dir;
    SimBatch sims({"--count", "2", "--no-pace", "--verbose", "--link", dir.filePath("radio")});
    ASSERT_EQ(sims.paths().size(), 2);
    const QString a = sims.paths()[0], b = sims.paths()[1], in = kFixtures + "/default.Rox";
    QFile list(dir.filePath("ports.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((b + "\n" + a + "\n").toUtf8());
    list.close();
    ASSERT_TRUE(a.startsWith("/dev/"));
    const struct {
        QStringList args;
        int code;
        QByteArray says;
    } cases[] = {
        {{"write", "--port", a, "--port", b, "--port", a, in}, 2, "the port " },
        {{"write", "--port", a, "--port", dir.filePath("radio-1"), in}, 2, "are the same port"},
        // The serial library's short name ("pts/3") and the path are one device too.
        {{"write", "--port", a.mid(5), "--port", a, in}, 2, (a.mid(5) + " and " + a + " are the same port").toUtf8()},
        {{"restore", "--port", a, "--ports-from", list.fileName(), in}, 2, "is named twice"},
        {{"read", "--port", a, "--port", b, dir.filePath("x.Rox")}, 2, "read takes a folder DIR"},
        {{"read", "--ports-from", dir.filePath("none.txt"), dir.filePath("out")}, 1, "cannot read the port list"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Zrtool(c.args, dir.filePath("bk"));
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString(); // no port was opened, no table printed
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out")));
    ASSERT_EQ(sims.Terminate(), 0);
}

TEST(ZrtoolMany, ASignalStopsEveryPortAndSaysWhatEachHolds) {
    QTemporaryDir dir;
    const QString backups = dir.filePath("bk"), trace = dir.filePath("t.txt");
    SimBatch sims({"--count", "3", "--latency", "40"}); // paced: the block phase lasts
    ASSERT_EQ(sims.paths().size(), 3);
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZRPROG_BACKUP_DIR", backups);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool"),
               QStringList{"write"} + PortArgs(sims.paths()) + QStringList{kFixtures + "/default.Rox", "--trace", trace});
    ASSERT_TRUE(tool.waitForStarted(5000));
    const QString firstTrace = dir.filePath("t-" + QFileInfo(sims.paths()[0]).fileName() + ".txt");
    for (int i = 0; i < 300 && ReadAll(firstTrace).count(" 9600  TX") < 3; ++i) QThread::msleep(20);
    ::kill(static_cast<pid_t>(tool.processId()), SIGINT);
    ASSERT_TRUE(tool.waitForFinished(5000));
    EXPECT_EQ(tool.exitCode(), 130);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    for (const QString& port : sims.paths()) {
        EXPECT_TRUE(err.contains("zrtool: " + port + ": write failed: stopped by SIGINT; ")) << err.toStdString();
        EXPECT_FALSE(Row(out.toUtf8(), port).value(2).isEmpty()) << out.toStdString();
        EXPECT_NE(Row(out.toUtf8(), port).value(2), "OK");
    }
    EXPECT_TRUE(err.trimmed().split('\n').last().startsWith("zrtool: 3 of 3 ports failed; to run just those again: --port"));
}

TEST(ZrtoolMany, ATableInAPipeSaysWhichOkNeededARestart) {
    QTemporaryDir dir;
    const QString in = kFixtures + "/default.Rox";
    SimProcess steady({"--no-pace"});
    SimProcess stalls({"--no-pace", "--silent", "--faults-from", "4", "--faults-to", "5"}); // one block read unanswered
    ASSERT_FALSE(steady.path().isEmpty());
    ASSERT_FALSE(stalls.path().isEmpty());
    const ToolRun r = Zrtool(QStringList{"read"} + PortArgs({steady.path(), stalls.path()}) +
                                 QStringList{dir.filePath("radios"), "--no-backup"}); // stdout and stderr are pipes
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(Row(r.out, steady.path()).value(2).startsWith("OK: ZR18000001")) << r.out.toStdString();
    EXPECT_FALSE(Row(r.out, steady.path()).value(2).contains("restarted")) << r.out.toStdString();
    EXPECT_TRUE(Row(r.out, stalls.path()).value(2).startsWith("OK: ")) << r.out.toStdString();
    EXPECT_TRUE(Row(r.out, stalls.path()).value(2).endsWith(" (restarted 1x)")) << r.out.toStdString();
}
