// The real serial adapter and transfer driver against the virtual radio on a real pseudo-terminal.
#include <gtest/gtest.h>

#include "image/alignment_rule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "zrtool_process.h"
#include "files/auto_backup.h"
#include "image/default_image.h"
#include "image/sections.h"
#include "link/commands.h"
#include "link/frame.h"
#include "link/transfer_session.h"
#include "serial/serial_adapter.h"
#include "sim/sim_thread.h"

using namespace zr;

namespace {

// Turns 512 bytes of radio memory into the image's digit text, as a QString to compare with
// session results.
QString ImageText(const std::array<uint8_t, 512>& m) { return QString::fromStdString(ImageFromMemory(m)); }

// A clock that always reports the given time on one fixed day, so backup file names are known in
// advance.
AutoBackupWriter::Clock FixedClock(int h, int mi, int s) {
    return [=] { return QDateTime(QDate(2026, 12, 4), QTime(h, mi, s)); };
}

// Runs one whole transfer in its constructor over a real SerialAdapter, recording each progress
// value and each restart reason. The port stays a member so tests can check afterwards that it was
// closed.
struct LinkRun {
    SerialAdapter port;
    SessionResult result;
    std::vector<double> bars;
    std::vector<QString> restarts;

    LinkRun(const QString& path, SessionOptions options) {
        port.setPortName(path);
        // Replaces any progress or restart callback the caller set, so every run records into this
        // object.
        options.onProgress = [this](double v) { bars.push_back(v); };
        options.onRestart = [this](const QString& r, int) { restarts.push_back(r); };
        result = RunTransfer(port, options);
    }
};

// Read options with an optional backup writer and a number of automatic retries; a run that keeps
// failing makes retries + 1 attempts.
SessionOptions Read(const AutoBackupWriter* backup = nullptr, int retries = 2) {
    SessionOptions o;
    o.kind = TransferKind::Read;
    o.backup = backup;
    o.transfer.autoRetries = retries;
    return o;
}

} // namespace

TEST(SerialAdapterOnPty, TakesTheTransferSettingsAndDeliversWhatArrives) {
    // The adapter is driven by hand here, not through RunTransfer.
    SimThread sim(PatternMemory(1), {}, false);
    SerialAdapter port;
    port.setPortName(sim.path());
    const auto opened = port.open();
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(port.isPseudoTerminal());
    // 7 data bits and even parity are refused by a pty; harmless there, so the settings count as taken.
    const auto set = port.setLineSettings(QStringLiteral("1200,e,7,1"));
    EXPECT_TRUE(set) << set.error();
    EXPECT_EQ(port.baud(), 1200);
    EXPECT_TRUE(port.setLineSettings(QStringLiteral("9600,e,7,1")));
    EXPECT_EQ(port.baud(), 9600);
    // A text without parity, data bits and stop bits is refused, and the error quotes the text.
    EXPECT_EQ(port.setLineSettings(QStringLiteral("9600")).error(), "bad line settings \"9600\"");

    QByteArray got;
    QObject::connect(&port, &SerialAdapter::received, [&](const QByteArray& b) { got += b; });
    const auto frame = FrameBytes(CommandText(Command::StartProgram));
    // 13 bytes: the framed StartProgram, with one leading byte, ten digits and two trailing bytes.
    ASSERT_TRUE(port.write(QByteArray(reinterpret_cast<const char*>(frame.data()), 13)));
    QElapsedTimer t;
    t.start();
    while (got.size() < 26 && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(got.size(), 26);
    EXPECT_EQ(got.left(13), QByteArray(reinterpret_cast<const char*>(frame.data()), 13)); // the echo first
    port.close();
    // Once closed, the adapter refuses writes with an error.
    EXPECT_EQ(port.write("x").error(), "the port is not open");
}

TEST(PtyLink, ReadAtLineSpeedWritesOneBackupAndTracesEveryByte) {
    const auto memory = PatternMemory(11);
    SimThread sim(memory);
    QTemporaryDir dir;
    const QString folder = dir.filePath("ZR18");
    AutoBackupWriter backup(folder, FixedClock(9, 5, 7));
    SerialTrace trace;
    ASSERT_TRUE(trace.open(dir.filePath("trace.txt")));

    SerialAdapter port;
    port.setPortName(sim.path());
    port.setTrace(&trace);
    std::vector<double> bars;
    SessionOptions options = Read(&backup);
    options.onProgress = [&](double v) { bars.push_back(v); };
    // RunTransfer opens the port itself and closes it when done, as the isOpen check shows.
    const SessionResult r = RunTransfer(port, options);

    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.image, ImageText(memory));
    // One attempt means no restart was needed.
    EXPECT_EQ(r.attempts, 1);
    EXPECT_FALSE(port.isOpen());
    ASSERT_GE(bars.size(), 6u);
    // The bar reads 0 at the start, then 2, 4, 6 and 8 over the opening steps. The blocks climb to
    // 98, and the end adds 100.
    EXPECT_EQ(std::vector<double>(bars.begin(), bars.begin() + 5), (std::vector<double>{0, 2, 4, 6, 8}));
    EXPECT_EQ(bars[bars.size() - 2], 98);
    EXPECT_EQ(bars.back(), 100);

    // Requires a backup result that holds no error before the folder is looked at.
    ASSERT_TRUE(r.backup && *r.backup) << (r.backup ? r.backup->error() : "");
    EXPECT_EQ(QDir(folder).entryList({"*.rox"}), QStringList{"2026-12-04(9.05.07).rox"});
    QFile archive(QDir(folder).filePath("2026-12-04(9.05.07).rox"));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    // A backup is the image text followed by CRLF, named after the fixed clock's time.
    EXPECT_EQ(archive.readAll(), ImageText(memory).toLatin1() + "\r\n");
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("说明.txt")));

    QFile traced(dir.filePath("trace.txt"));
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(traced.readAll());
    // 37 sent frames, one per command of a read: four opening commands, 32 block reads and the
    // final speed change.
    EXPECT_EQ(text.count(QStringLiteral("  TX ")), 37);
    // Each trace line carries the speed in force: the first StartProgram went out at 1200, and
    // replies after the speed change came in at 9600.
    EXPECT_TRUE(text.contains(QStringLiteral(" 1200  TX 04 30 30 32 31 30 30 30 30 30 30 3D 3F")));
    EXPECT_TRUE(text.contains(QStringLiteral(" 9600  RX ")));
    EXPECT_TRUE(text.contains(QStringLiteral("line 9600,e,7,1")));
}

TEST(PtyLink, WriteAtLineSpeedKeepsTheRadiosIdentity) {
    const auto radioMemory = PatternMemory(21);
    SimThread sim(radioMemory);
    const QString image = QString::fromStdString(DefaultImage().hex());
    SessionOptions o;
    o.kind = TransferKind::Write;
    o.image = image;
    LinkRun run(sim.path(), o);
    ASSERT_TRUE(run.result.ok) << run.result.error.toStdString();

    // The radio's memory is taken from sim.Stop() only after the session has finished.
    const QString written = QString::fromStdString(ImageFromMemory(sim.Stop().memory()));
    EXPECT_EQ(written, run.result.image);
    // The first 32 digits, the radio's own identity, survive the write; digits 32 to 33 come from
    // the image.
    EXPECT_EQ(written.left(32), ImageText(radioMemory).left(32));
    EXPECT_EQ(written.mid(32, 2), image.mid(32, 2));
    // The built-in image is not this radio's: it keeps its own alignment.
    EXPECT_EQ(run.result.alignment, AlignmentWrite::KeepRadios);
    EXPECT_EQ(written.mid(36).toStdString(),
              KeepRadioAlignment(image.toStdString(), ImageText(radioMemory).toStdString())->substr(36));
    // The identity checksum holds, because the merged identity was sealed before it was written.
    EXPECT_TRUE(CheckImage(written.toStdString()).identity);
}

TEST(PtyLink, RestoreWritesTheImageUnchanged) {
    const QString image = ImageText(PatternMemory(31));
    SimThread sim(PatternMemory(1), {}, false);
    SessionOptions o;
    o.kind = TransferKind::Restore;
    o.image = image;
    o.transfer.watchdog = false;
    o.transfer.write.otherRadio = true; // another pattern's serial number, accepted
    LinkRun run(sim.path(), o);
    ASSERT_TRUE(run.result.ok) << run.result.error.toStdString();
    // A restore ends its bar at 98, without the step to 100.
    EXPECT_EQ(run.bars.back(), 98);
    // The memory equals the backup exactly, identity included, since otherRadio accepted the other
    // serial number.
    EXPECT_EQ(ImageText(sim.Stop().memory()), image);
}

TEST(PtyLink, EveryStepGetsItsFullSecond) {
    // ReadModel at 1200 baud: 60 bytes (0.5 s) plus 0.35 s of thought. It fits only if the watchdog
    // is started afresh when the command goes out (a timer running on from the start would leave it
    // about 0.78 s).
    RadioFaults slow;
    slow.latencyMs = 350;
    slow.faultsFrom = 1;
    slow.faultsTo = 2;
    const auto memory = PatternMemory(41);
    SimThread sim(memory, slow);
    // Two automatic retries are allowed but none may be used; an empty restart list shows no step
    // ran out of time.
    LinkRun run(sim.path(), Read());
    ASSERT_TRUE(run.result.ok) << run.result.error.toStdString();
    EXPECT_TRUE(run.restarts.empty());
    EXPECT_EQ(run.result.image, ImageText(memory));
}

// One way the radio fails, the number of automatic retries allowed, and a piece of text the final
// error must contain.
struct FailureCase {
    const char* name;
    TransferKind kind;
    RadioFaults faults;
    int retries;
    const char* reasonPart;
};

class PtyFailures : public ::testing::TestWithParam<FailureCase> {};

// Every failure leaves no image, no backup file and not even the backup folder, and closes the
// port. A failed write also leaves the radio's memory as it was.
TEST_P(PtyFailures, NothingIsTakenAndNothingIsWritten) {
    const FailureCase& c = GetParam();
    const auto memory = PatternMemory(51);
    SimThread sim(memory, c.faults, false);
    QTemporaryDir dir;
    AutoBackupWriter backup(dir.filePath("ZR18"), FixedClock(10, 0, 0));
    SessionOptions o = Read(&backup, c.retries);
    o.kind = c.kind;
    if (c.kind == TransferKind::Write) o.image = QString::fromStdString(DefaultImage().hex());
    LinkRun run(sim.path(), o);

    EXPECT_FALSE(run.result.ok);
    EXPECT_TRUE(run.result.image.isEmpty());
    EXPECT_TRUE(run.result.error.contains(QString::fromLatin1(c.reasonPart))) << run.result.error.toStdString();
    // Each retry is one restart, so the attempts are the first try plus every restart.
    EXPECT_EQ(run.result.attempts, c.retries + 1);
    EXPECT_EQ(static_cast<int>(run.restarts.size()), c.retries);
    EXPECT_FALSE(run.result.backup);
    EXPECT_FALSE(QDir(dir.filePath("ZR18")).exists());
    EXPECT_FALSE(run.port.isOpen());
    if (c.kind == TransferKind::Write) {
        EXPECT_EQ(sim.Stop().memory(), memory);
    }
}

// Builds a RadioFaults from its defaults with the settings the given function changes.
RadioFaults With(std::function<void(RadioFaults&)> f) {
    RadioFaults r;
    f(r);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PtyFailures,
    ::testing::Values(
        FailureCase{"Silent", TransferKind::Read, With([](auto& f) { f.silent = true; }), 2,
                    "did not answer StartProgram"},
        FailureCase{"ShortReply", TransferKind::Read, With([](auto& f) { f.shortReply = true; }), 0, "short"},
        FailureCase{"LongReply", TransferKind::Read, With([](auto& f) { f.longReply = true; }), 0, "too long"},
        FailureCase{"GarbageBlocks", TransferKind::Read, With([](auto& f) { f.nonDigitData = true; }), 0,
                    "ProgramRead held bytes that are not digits"},
        FailureCase{"GarbageIdentity", TransferKind::Write, With([](auto& f) { f.nonDigitData = true; }), 0,
                    "ReadModel held bytes that are not digits"},
        FailureCase{"HangUpInBlocks", TransferKind::Read, With([](auto& f) { f.hangUpAfter = 10; }), 1,
                    "nothing came back"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 1000-digit image is refused for both write and restore, before any progress and without a port
// error.
TEST(PtyLink, InvalidImageIsRefusedBeforeThePortIsTouched) {
    SimThread sim(PatternMemory(1), {}, false);
    for (TransferKind kind : {TransferKind::Write, TransferKind::Restore}) {
        SessionOptions o;
        o.kind = kind;
        o.image = QString::fromStdString(DefaultImage().hex()).left(1000);
        LinkRun run(sim.path(), o);
        EXPECT_FALSE(run.result.ok);
        EXPECT_FALSE(run.result.portError);
        EXPECT_TRUE(run.result.error.contains(QStringLiteral("1024"))) << run.result.error.toStdString();
        EXPECT_TRUE(run.bars.empty());
    }
    // The radio logged no command from either refused run, so the port was never written.
    EXPECT_TRUE(sim.Stop().commandLog().empty());
}

TEST(PtyLink, PortThatCannotBeOpenedSaysWhy) {
    // A path with no device fails at open, and portError tells this apart from failures of the
    // radio.
    LinkRun run(QStringLiteral("/dev/zr-no-such-port"), Read());
    EXPECT_FALSE(run.result.ok);
    EXPECT_TRUE(run.result.portError);
    EXPECT_FALSE(run.result.error.isEmpty());
}

TEST(AutoBackup, NeverReplacedFolderExplanationOnlyWhenCreated) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("nested/ZR18");
    QDateTime now(QDate(2026, 12, 31), QTime(23, 59, 59));
    // The clock reads the local variable, so the test moves time by assigning to it.
    AutoBackupWriter writer(folder, [&] { return now; });
    auto sameRadioLater = PatternMemory(1);
    // Byte 300 lies outside the identity block, so the radio is the same but the data differ.
    sameRadioLater[300] ^= 0xFF; // the same radio (same identity block), other data
    const QString first = ImageText(PatternMemory(1)), second = ImageText(sameRadioLater);

    ASSERT_TRUE(writer.write(first));
    const QString explanation = QDir(folder).filePath("说明.txt");
    QFile text(explanation);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(text.readAll()),
              QStringLiteral("此文件夹由ZR18/ZR420软件生成，用于软件自动备份使用，每次读频时，将自动备份原文档！\r\n"
                             "This folder was made by the ZR18/ZR420 programmer for its automatic backups: every read "
                             "keeps a copy of the radio's data here.\r\n"));
    text.close();

    // Removing the explanation shows that a write into an existing folder does not put it back.
    QFile::remove(explanation);
    // The same radio again in the same second: a name of its own, the first backup kept as it was.
    const auto again = writer.write(second);
    ASSERT_TRUE(again);
    EXPECT_FALSE(QFile::exists(explanation)); // not written again into an existing folder
    EXPECT_EQ(*again, QDir(folder).filePath("2026-12-31(23.59.59)-2.rox"));
    EXPECT_EQ(ReadAll(QDir(folder).filePath("2026-12-31(23.59.59).rox")), first.toLatin1() + "\r\n");
    EXPECT_EQ(ReadAll(*again), second.toLatin1() + "\r\n");
    // Another radio, and whatever else sits under the next name (another process's file, a link): never
    // replaced, never followed.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), QDir(folder).filePath("2026-12-31(23.59.59)-3.rox")));
    // The writer passes over -3 instead of writing through the link, and takes -4; the link's
    // target is never created.
    EXPECT_EQ(*writer.write(ImageText(PatternMemory(2))), QDir(folder).filePath("2026-12-31(23.59.59)-4.rox"));
    EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere")));

    now = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5));
    // A new second gives a plain name again, with no suffix.
    EXPECT_TRUE(writer.write(first)->endsWith(QStringLiteral("/2027-01-01(0.00.05).rox")));

    // A 100-digit text is not an image, so it is refused and adds no file.
    EXPECT_FALSE(writer.write(first.left(100)));
    // The four names are the plain and -2 names of the first second, -4, and the new year's name.
    EXPECT_EQ(QDir(folder).entryList({"*.rox"}, QDir::Files).size(), 4);
}

TEST(AutoBackup, UnwritableFolderIsReportedNotThrown) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder would sit under a plain file, so it cannot be made; the failure comes back as a
    // result holding an error.
    AutoBackupWriter writer(dir.filePath("file/ZR18")); // a folder under a plain file
    const auto r = writer.write(ImageText(PatternMemory(1)));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error().empty());
}
