// zrtool against virtual radios: each radio keeps its own alignment unless the image was read from it,
// a backup is never another radio's or another process's, and another radio's backup is not restored
// without --force.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "image/alignment_rule.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"
#include "image_text.h"
#include "sim/sim_process.h"
#include "zrtool_process.h"

using namespace zr;

namespace {

const QString kFixtures = QStringLiteral(ZR_FIXTURES);

// Seals the section of `bytes` bytes from `first`, whose checksum is its last byte.
void SealAt(std::string& image, int first, int bytes) {
    // Images travel through these tests as hex text, two characters per byte, so sealing parses
    // the text into an Image, seals it and writes the hex back; first and bytes count bytes, not
    // characters.
    Image sealed = test::Img(image);
    SealSection(sealed, first, bytes, first + bytes - 1);
    image = sealed.hex();
}

// The whole-image checksum sits at kImageChecksumByte and covers every section, so this seal has
// to follow any section seal, or the section checksums just written would leave it wrong.
void SealImage(std::string& image) {
    Image sealed = test::Img(image);
    SealSection(sealed, 0, kImageBytes, kImageChecksumByte);
    image = sealed.hex();
}

// Trims are parsed out of the text, so two images can be compared on their trims alone, whatever
// else differs.
Trims TrimsOfText(const std::string& image) { return TrimsOf(test::Img(image).bytes); }

// A radio of its own: serial ZR18000nnn, its own trims and calibration bytes, every check sealed.
std::string RadioImage(int radio) {
    // The varied bytes wrap at 50 radios: radio 777 gets n = 27, so byte 18 becomes 18 + 5 * 27 =
    // 153, while the serial still carries all three digits.
    const int n = radio % 50;
    std::string image = DefaultImage().hex();
    // Ten characters, one byte each in bytes 0 to 9: radio 7 gives ZR18000007, radio 777 gives
    // ZR18000777.
    const std::string serial = QStringLiteral("ZR18000%1").arg(radio, 3, 10, QLatin1Char('0')).toStdString();
    for (int k = 0; k < 10; ++k) SetByte(image, k, uint8_t(serial[size_t(k)]));
    // Each byte k holds k + 5n, so for n from 0 to 49 every radio has its own values here; the
    // tests compare these bytes to prove a radio kept them.
    for (int k = 18; k <= 41; ++k) SetByte(image, k, uint8_t(k + 5 * n)); // undisplayed calibration
    // The trims are stored bit-reversed; radio 9 gets 29, 69 and 109, the figures the
    // --write-alignment case expects to see named.
    SetByte(image, 42, Reverse7Bits(uint8_t(20 + n)));
    SetByte(image, 43, Reverse7Bits(uint8_t(60 + n)));
    SetByte(image, 44, Reverse7Bits(uint8_t(100 + n)));
    SetByte(image, 53, uint8_t(n));
    SetByte(image, 57, uint8_t(0x20 + n));
    // The upper four bits stay as the default image has them, and the lower four take n modulo 16.
    SetByte(image, 58, uint8_t((*ByteAt(image, 58) & 0xF0) | (n % 16)));
    SetByte(image, 81, uint8_t(200 + n));
    // Identity, alignment and options are sealed in image order, and the whole image last, because
    // its check covers the section checksums written here.
    SealAt(image, 0, kIdentityBytes);
    SealAt(image, kIdentityBytes, kAlignmentBytes);
    SealAt(image, kIdentityBytes + kAlignmentBytes, kOptionsBytes);
    SealImage(image);
    return image;
}

// Writes the hex text as a .Rox with a CRLF ending; the path is returned so a caller can use it
// directly as a file name, or an empty string when the file cannot be opened.
QString WriteRox(const QString& path, const std::string& image) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QByteArray::fromStdString(image) + "\r\n");
    return path;
}

std::string ImageOf(const QString& roxOrPex) {
    const QByteArray raw = ReadAll(roxOrPex);
    // A .Pex holds raw bytes, so it is turned into upper-case hex; any other file is taken as hex
    // text, trimmed of its line ending and upper-cased, so both kinds compare as text.
    if (roxOrPex.endsWith(".Pex", Qt::CaseInsensitive)) return raw.toHex().toUpper().toStdString();
    return raw.trimmed().toUpper().toStdString();
}

// What a write of the image into a radio leaves there: the radio's identity block and alignment, the rest
// of the image, every check sealed.
std::string Expected(const std::string& image, const std::string& radio) {
    // The first 32 characters, 16 bytes, are the radio's and the rest the image's; identity is
    // resealed over the spliced bytes before KeepRadioAlignment puts the radio's own alignment
    // back, and its result is dereferenced to give the text itself.
    std::string merged = radio.substr(0, 32) + image.substr(32);
    SealAt(merged, 0, kIdentityBytes);
    return *KeepRadioAlignment(merged, radio);
}

// Lines holding start anywhere, not only at their beginning; the tests count them to prove a
// message was said exactly once.
QStringList Line(const QByteArray& text, const QString& start) {
    QStringList out;
    for (const QString& line : QString::fromUtf8(text).split('\n'))
        if (line.contains(start)) out << line;
    return out;
}

} // namespace

TEST(ZrtoolAlignment, EightRadiosFromOneTemplateEachKeepItsOwnAlignmentAndOneHangingUpIsSaidAlone) {
    QTemporaryDir dir;
    // ZR18000011 ... ZR18000018
    for (int n = 1; n <= 8; ++n) WriteRox(dir.filePath(QStringLiteral("radio%1.Rox").arg(n)), RadioImage(10 + n));
    // The template: a channel file made on another radio (ZR18000001).
    const QString templ = kFixtures + "/three_channels.Pex";
    const std::string t = ImageOf(templ);
    // The %n in the image and save paths takes each sim's number, so sim k loads radioK.Rox and
    // saves afterK.Rox; the eighth runs apart because only it hangs up.
    SimBatch seven({"--count", "7", "--image", dir.filePath("radio%n.Rox"), "--save", dir.filePath("after%n.Rox"),
                    "--no-pace"});
    // The eighth answers 20 frames: the handshake, its alignment, 11 blocks; the 12th goes unanswered.
    SimProcess eighth({"--image", dir.filePath("radio8.Rox"), "--save", dir.filePath("after8.Rox"), "--no-pace",
                       "--hang-up-after", "20"});
    ASSERT_EQ(seven.paths().size(), 7);
    ASSERT_FALSE(eighth.path().isEmpty());
    // With no retries the hang-up is final, so the run must end with exit code 1 while the other
    // seven finish.
    QStringList args{"write", templ, "--retries", "0"};
    for (const QString& p : seven.paths() + QStringList{eighth.path()}) args << "--port" << p;

    const ToolRun r = Zrtool(args, dir.filePath("bk"));
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    // Stopping the sims makes each save what its radio holds, so the after files are read only
    // now.
    ASSERT_EQ(seven.Terminate(), 0);
    ASSERT_EQ(eighth.Terminate(), 0);

    for (int n = 1; n <= 7; ++n) {
        const std::string own = RadioImage(10 + n), after = ImageOf(dir.filePath(QStringLiteral("after%1.Rox").arg(n)));
        // 1024 hex characters, 512 bytes: the saved file is a whole image.
        ASSERT_EQ(after.size(), 1024u) << n;
        EXPECT_EQ(after.substr(0, 32), own.substr(0, 32)) << n << ": its identity";
        EXPECT_EQ(after, Expected(t, own)) << n;
        EXPECT_EQ(TrimsOfText(after), TrimsOfText(own)) << n << ": its own trims";
        // Characters 36 to 81 are bytes 18 to 40, within the calibration bytes RadioImage varies
        // per radio.
        EXPECT_EQ(after.substr(36, 46), own.substr(36, 46)) << n << ": its undisplayed calibration";
        // From byte 125 onward the template's bytes must arrive unchanged; bytes 64 to 80 are its
        // settings.
        EXPECT_EQ(after.substr(2 * 125), t.substr(2 * 125)) << n << ": the template's channels and signalling";
        EXPECT_EQ(after.substr(2 * 64, 2 * 17), t.substr(2 * 64, 2 * 17)) << n << ": the template's settings";
        EXPECT_TRUE(CheckImage(after).allHold()) << n;
        // The seven ports line up with radios 1 to 7 by index, as the save names assume.
        const QString port = seven.paths()[n - 1];
        const QStringList said = Line(r.out, port + ": write OK: ");
        ASSERT_EQ(said.size(), 1) << r.out.toStdString();
        EXPECT_TRUE(said[0].contains("(the radio kept its own alignment: " +
                                     QString::fromStdString(TrimsText(TrimsOfText(own), false)) + ")"))
            << said[0].toStdString();
    }
    // The eighth: half-written, said for it alone, with no backup named (none was made of it in this run).
    const QStringList eighthSaid = Line(r.err, eighth.path() + ": write failed: ");
    ASSERT_EQ(eighthSaid.size(), 1) << r.err.toStdString();
    // The count names the block left unanswered: 12 of 32.
    EXPECT_TRUE(eighthSaid[0].contains("12 of 32 blocks")) << eighthSaid[0].toStdString();
    EXPECT_TRUE(eighthSaid[0].contains("No backup of this radio was made in this run")) << eighthSaid[0].toStdString();
    // Only one failure line in all of stderr, so the seven finished radios add none.
    EXPECT_EQ(Line(r.err, "write failed").size(), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(("to run just those again: --port " + eighth.path()).toUtf8())) << r.err.toStdString();
    const std::string eighthAfter = ImageOf(dir.filePath("after8.Rox"));
    EXPECT_EQ(eighthAfter.substr(36, 92), RadioImage(18).substr(36, 92)) << "its alignment went in unharmed";
}

// The image's trims go in only when the image came from this very radio (same identity, byte 42
// edited) or when --write-alignment asks; both cases write into a sim holding radio 7.
TEST(ZrtoolAlignment, TheImagesAlignmentGoesInOnlyWhenReadFromThisRadioOrAskedFor) {
    QTemporaryDir dir;
    const std::string own = RadioImage(7), other = RadioImage(9);
    std::string edited = own; // read from this radio, trims edited on purpose since
    // The first trim becomes 5 and the alignment is resealed, so the edited image differs from the
    // radio only in a valid alignment.
    SetByte(edited, 42, Reverse7Bits(uint8_t(5)));
    SealAt(edited, kIdentityBytes, kAlignmentBytes);
    WriteRox(dir.filePath("radio.Rox"), own);
    WriteRox(dir.filePath("edited.Rox"), edited);
    WriteRox(dir.filePath("other.Rox"), other);
    struct Case {
        const char* name;
        QString in;
        QStringList extra;
        std::string expected;
        const char* says;
    } cases[] = {
        {"read from this radio", dir.filePath("edited.Rox"), {}, edited, "(read from this radio: written as it is)"},
        {"another radio's, asked for", dir.filePath("other.Rox"), {"--write-alignment"},
         own.substr(0, 32) + other.substr(32), "(--write-alignment: the image's alignment was written: power 29/69/109"},
    };
    for (const auto& c : cases) {
        // A fresh sim per case, loaded from radio.Rox each time, so the first case's write does
        // not carry into the second.
        SimProcess sim({"--image", dir.filePath("radio.Rox"), "--save", dir.filePath("after.Rox"), "--no-pace"});
        const ToolRun r = Zrtool(QStringList{"write", "--port", sim.path(), c.in} + c.extra, dir.filePath("bk"));
        EXPECT_EQ(r.code, 0) << c.name << r.err.toStdString();
        ASSERT_EQ(sim.Terminate(), 0);
        // The second case splices radio 7's first 16 bytes onto radio 9's image, so the
        // expectation reseals identity as the write does.
        std::string expected = c.expected;
        SealAt(expected, 0, kIdentityBytes);
        EXPECT_EQ(ImageOf(dir.filePath("after.Rox")), expected) << c.name;
        EXPECT_TRUE(r.out.contains(c.says)) << c.name << ": " << r.out.toStdString();
    }
}

// Losing the line while the radio's alignment is being read must stop the write before any block
// is sent.
TEST(ZrtoolAlignment, AWriteThatCannotLearnTheRadiosAlignmentWritesNothingAndSaysWhy) {
    QTemporaryDir dir;
    WriteRox(dir.filePath("radio.Rox"), RadioImage(3));
    // Dead after the handshake and two of the five alignment blocks.
    SimProcess sim({"--image", dir.filePath("radio.Rox"), "--save", dir.filePath("after.Rox"), "--no-pace",
                    "--hang-up-after", "6"});
    const ToolRun r = Zrtool({"write", "--port", sim.path(), kFixtures + "/default.Rox", "--retries", "0"},
                             dir.filePath("bk"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("reading the radio's alignment: nothing came back for ProgramRead")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("the radio is unchanged")) << r.err.toStdString();
    ASSERT_EQ(sim.Terminate(), 0);
    // The saved image equals the radio's original exactly: nothing reached it.
    EXPECT_EQ(ImageOf(dir.filePath("after.Rox")), RadioImage(3));
}

// Radio 1's backup offered to radio 777 is refused with both serials named, then accepted with
// --force.
TEST(ZrtoolBackups, AnotherRadiosBackupIsRestoredOnlyWithForceAndBothSerialsAreNamed) {
    QTemporaryDir dir;
    WriteRox(dir.filePath("radio.Rox"), RadioImage(777));
    const QString backup = WriteRox(dir.filePath("other.rox"), RadioImage(1));
    SimProcess sim({"--image", dir.filePath("radio.Rox"), "--save", dir.filePath("after.Rox"), "--no-pace"});
    ToolRun r = Zrtool({"restore", "--port", sim.path(), backup}, dir.filePath("bk"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("restore failed: the backup is of radio ZR18000001, but this radio is ZR18000777; "
                               "nothing was written (--force restores it anyway); the radio is unchanged"))
        << r.err.toStdString();
    r = Zrtool({"restore", "--port", sim.path(), backup, "--force"}, dir.filePath("bk"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(sim.Terminate(), 0);
    // With --force the backup goes in whole, its identity and alignment included, unlike a write,
    // which keeps the radio's own.
    EXPECT_EQ(ImageOf(dir.filePath("after.Rox")), RadioImage(1)); // exact, as asked
}

TEST(ZrtoolBackups, TwoProcessesReadingTwinRadiosAtOnceEachKeepAndNameTheirOwnBackup) {
    QTemporaryDir dir;
    // Two radios with one serial number (a batch programmed twice), each with its own calibration.
    std::string twin = RadioImage(5);
    // twin takes its first 36 characters, bytes 0 to 17 with the serial, from radio 4 and keeps
    // radio 5's calibration from byte 18 on, then identity and whole image are resealed.
    const std::string first = RadioImage(4);
    twin.replace(0, 36, first.substr(0, 36));
    SealAt(twin, 0, kIdentityBytes);
    SealImage(twin);
    WriteRox(dir.filePath("a.Rox"), first);
    WriteRox(dir.filePath("b.Rox"), twin);
    // Both sims stay up across all three trials; each trial reads both radios at once through two
    // zrtool processes sharing one backup folder.
    SimProcess a({"--image", dir.filePath("a.Rox"), "--no-pace"}), b({"--image", dir.filePath("b.Rox"), "--no-pace"});
    const QString backups = dir.filePath("bk");
    for (int trial = 0; trial < 3; ++trial) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZRPROG_BACKUP_DIR", backups);
        QProcess p1, p2;
        p1.setProcessEnvironment(env);
        p2.setProcessEnvironment(env);
        p1.start(QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool"), {"read", "--port", a.path(), dir.filePath("ra.Rox")});
        p2.start(QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool"), {"read", "--port", b.path(), dir.filePath("rb.Rox")});
        // Both processes are already running; waiting on p1 first orders only the waits, not the
        // reads.
        ASSERT_TRUE(p1.waitForFinished(30000) && p2.waitForFinished(30000));
        ASSERT_EQ(p1.exitCode(), 0);
        ASSERT_EQ(p2.exitCode(), 0);
        const struct {
            QByteArray out;
            std::string radio;
        } runs[] = {{p1.readAllStandardOutput(), first}, {p2.readAllStandardOutput(), twin}};
        for (const auto& run : runs) {
            // Each read's stdout names its backup inside parentheses; the file named must hold
            // that process's own radio, not its twin's.
            const QRegularExpressionMatch m = QRegularExpression("\\(backup (.*\\.rox)\\)").match(QString::fromUtf8(run.out));
            ASSERT_TRUE(m.hasMatch()) << run.out.toStdString();
            EXPECT_EQ(ImageOf(m.captured(1)), run.radio) << trial << ": the backup it names holds its own radio";
        }
        // Backups pile up two per trial, 2, 4 then 6, so no run overwrote another's file despite
        // the shared serial.
        EXPECT_EQ(QDir(backups).entryList({"*.rox"}).size(), 2 * (trial + 1)) << "no backup replaced";
    }
}

TEST(ZrtoolBackups, AStoppedWriteNamesOnlyTheBackupThisRunMadeOfThisVeryRadio) {
    QTemporaryDir dir;
    const QString backups = dir.filePath("bk");
    QDir().mkpath(backups);
    // Last week's backup of the same serial number, from another radio: never the one named.
    std::string stranger = RadioImage(6);
    // Radio 2's first 18 bytes, serial included, on radio 6's body: the same serial as the radio
    // under test but other calibration, so naming this file would point at the wrong radio.
    stranger.replace(0, 36, RadioImage(2).substr(0, 36));
    SealImage(stranger);
    WriteRox(QDir(backups).filePath("2026-12-01(9.00.00).rox"), stranger);
    WriteRox(dir.filePath("radio.Rox"), RadioImage(2));
    struct Case {
        const char* name;
        QStringList extra;
        bool named;
    } cases[] = {{"read first", {"--read-first"}, true}, {"no read first", {}, false}};
    for (const auto& c : cases) {
        // The read-first read takes 37 frames; the write then dies after its alignment and 5 blocks (a
        // sixth sent).
        const int frames = (c.named ? 37 : 0) + 4 + 5 + 5;
        // Frames before the hang-up: with --read-first 37 + 4 + 5 + 5 = 51, without it 14; either
        // way the write dies at the same block.
        SimProcess sim({"--image", dir.filePath("radio.Rox"), "--no-pace", "--hang-up-after", QString::number(frames)});
        const ToolRun r = Zrtool(QStringList{"write", "--port", sim.path(), kFixtures + "/default.Rox", "--retries", "0"} +
                                     c.extra,
                                 backups);
        EXPECT_EQ(r.code, 1) << c.name;
        const QString err = QString::fromUtf8(r.err);
        // The older backup already in the folder is never named, whichever case.
        EXPECT_FALSE(err.contains("2026-12-01")) << c.name << ": " << err.toStdString();
        EXPECT_TRUE(err.contains("6 of 32 blocks")) << c.name << ": " << err.toStdString();
        // Only the --read-first run makes a backup of this radio, so only it may name one, and
        // that file must hold radio 2 as it was.
        const QRegularExpressionMatch m = QRegularExpression("the backup this run made of this radio: (\\S*\\.rox)").match(err);
        EXPECT_EQ(m.hasMatch(), c.named) << c.name << ": " << err.toStdString();
        if (m.hasMatch()) {
            EXPECT_EQ(ImageOf(m.captured(1)), RadioImage(2)) << c.name;
        } else {
            // Without a read first, the failure says plainly that no backup of this radio was
            // made, rather than pointing at any file.
            EXPECT_TRUE(err.contains("No backup of this radio was made in this run")) << err.toStdString();
        }
    }
}
