// zrtool export-csv, import-csv and diff as scripts use them: exit codes, output, files.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "files/image_file_io.h"
#include "image/sections.h"
#include "zrtool_process.h"

namespace {

void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

const QString kFixtures = QStringLiteral(ZR_FIXTURES);
const QString kThree = kFixtures + "/three_channels.Pex", kDefault = kFixtures + "/default.Rox";

TEST(ZrtoolCsv, ExportThenImportGivesTheSameImageBack) {
    QTemporaryDir dir;
    const QString csv = dir.path() + "/three.csv", out = dir.path() + "/back.Pex";
    const ToolRun exported = Zrtool({"export-csv", kThree, csv});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Location,Name,Frequency,Duplex,Offset,Tone,"));
    const ToolRun imported = Zrtool({"import-csv", kThree, csv, out});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.err.isEmpty());
    const ToolRun diff = Zrtool({"diff", kThree, out});
    EXPECT_EQ(diff.code, 0) << diff.out.toStdString();
    EXPECT_TRUE(diff.out.isEmpty());
}

TEST(ZrtoolCsv, RejectedRowsAreReportedAndTheRestIsWritten) {
    QTemporaryDir dir;
    const QString csv = dir.path() + "/in.csv", out = dir.path() + "/out.Rox";
    WriteFile(csv, "Location,Frequency,Tone,rToneFreq\r\n1,146.52,Tone,67.0\r\n17,146.53,,\r\n2,146.54,Tone,67.1\r\n");
    const ToolRun r = Zrtool({"import-csv", kThree, csv, out});
    EXPECT_EQ(r.code, 3);
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "zrtool import-csv: rejected line 3 (Location \"17\"): Location must be 1-16 (the radio has 16 channels)");
    EXPECT_TRUE(lines[1].startsWith("zrtool import-csv: rejected line 4 (Location \"2\"): transmit tone CTCSS \"67.1\""));
    EXPECT_TRUE(lines[1].endsWith("; channel 2 stays as it was"));
    EXPECT_TRUE(r.out.contains("3 channels now, 2 after."));
    ASSERT_TRUE(QFile::exists(out));
    const ToolRun diff = Zrtool({"diff", kThree, out});
    EXPECT_EQ(diff.code, 1);
    EXPECT_TRUE(diff.out.contains("channel 1 receive frequency 145.00500 -> 146.52000\n"));
    EXPECT_TRUE(diff.out.contains("channel 1 transmit tone D023I -> 67.0\n"));
    EXPECT_TRUE(diff.out.contains("channel count 3 -> 2\n"));
    EXPECT_FALSE(diff.out.contains("channel 2 ")); // the refused row left channel 2 as IN has it
}

// A channel the import leaves alone keeps its 18 bytes as IN has them, bits no editor shows included:
// a rejected row's channel, and a channel the list gives again as it reads.
TEST(ZrtoolCsv, ChannelsTheImportLeavesKeepTheirBytesExactly) {
    QTemporaryDir dir;
    zr::Image in = *zr::LoadImageFile(kThree);
    const int rec2 = zr::kChannelSectionStart + 3 + 18, rec3 = rec2 + 18;
    in[rec2 + 14] = 0x1E; // no power level; VOX and power save unlike channel 1's
    in[rec2 + 13] |= 0x80; // a tone flag bit no reader uses
    in[rec3 + 14] = uint8_t((in[rec3 + 14] & 0xF0) | 0x07); // VOX and power save unlike channel 1's
    zr::Sections s = zr::ReadDistinguish(in);
    in = zr::AssembleImage(s);
    const QString inPath = dir.path() + "/in.Pex", csv = dir.path() + "/in.csv", out = dir.path() + "/out.Pex";
    ASSERT_TRUE(zr::SaveImageFile(inPath, in));
    // Channel 1 changes, channel 2's row is refused, channel 3 comes back as export-csv wrote it.
    ASSERT_EQ(Zrtool({"export-csv", inPath, csv}).code, 0);
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = exported.readAll().split('\n');
    WriteFile(csv, lines[0] + "\n1,,146.520000\n2,,146.54,,,Tone,67.1\n" + lines[3] + "\n");
    const ToolRun r = Zrtool({"import-csv", inPath, csv, out});
    ASSERT_EQ(r.code, 3) << r.err.toStdString();
    const zr::Image written = *zr::LoadImageFile(out);
    for (int k = rec2; k < rec3 + 18; ++k) EXPECT_EQ(written[k], in[k]) << "byte " << k;
    EXPECT_NE(written[zr::kChannelSectionStart + 3 + 1], in[zr::kChannelSectionStart + 3 + 1]); // channel 1 took the list's
}

TEST(ZrtoolCsv, AHugeFileIsRefusedUnreadAndManyBadRowsAreCounted) {
    QTemporaryDir dir;
    const QString huge = dir.path() + "/huge.csv", many = dir.path() + "/many.csv", out = dir.path() + "/out.Rox";
    QByteArray rows = "Location,Frequency\r\n1,146.52\r\n";
    WriteFile(huge, rows + QByteArray(1024 * 1024, '\n'));
    const ToolRun refused = Zrtool({"import-csv", kThree, huge, out});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "zrtool: " + huge.toUtf8() +
                               ": 1048606 bytes is far too large for a channel list (at most 1048576); nothing imported\n");
    EXPECT_FALSE(QFile::exists(out));

    for (int i = 0; i < 100; ++i) rows += "17,146.53\r\n";
    WriteFile(many, rows);
    const ToolRun r = Zrtool({"import-csv", kThree, many, out});
    EXPECT_EQ(r.code, 3);
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[19], "zrtool import-csv: rejected line 22 (Location \"17\"): Location must be 1-16 (the radio has 16 channels)");
    EXPECT_EQ(lines[20], "zrtool import-csv: ... and 80 more");
    EXPECT_TRUE(QFile::exists(out));
}

// The summary is read back from the image written: what stdout says is what diff finds, a refused row
// keeps its channel, and a channel the list leaves empty below the last one is said as the radio keeps it,
// with no mention of a question zrtool never asks.
TEST(ZrtoolCsv, TheSummaryIsWhatOutHolds) {
    QTemporaryDir dir;
    const QString csv = dir.path() + "/in.csv", out = dir.path() + "/out.Rox";
    WriteFile(csv, "Location,Frequency\r\n1,900\r\n3,146.52\r\n");
    const ToolRun r = Zrtool({"import-csv", kThree, csv, out});
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_EQ(r.err, "zrtool import-csv: rejected line 2 (Location \"1\"): receive frequency 900 MHz is outside "
                     "the radio's bands (136-180 MHz and 330-550 MHz); channel 1 stays as it was\n");
    EXPECT_TRUE(r.out.startsWith("The import replaces the whole channel table: 3 channels now, 3 after.\r\n"
                                 "channel 3: ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("-> 146.52000 / 146.52000"));
    EXPECT_TRUE(r.out.contains("2 channels stay as they are.\r\n"));
    EXPECT_TRUE(r.out.contains("Channel 2 has no row in the CSV but channels follow it; the radio's channels have "
                               "no gaps, so it keeps what IN holds there.\r\n"));
    EXPECT_FALSE(r.out.contains("asks")) << r.out.toStdString();
    const ToolRun diff = Zrtool({"diff", kThree, out});
    EXPECT_FALSE(diff.out.contains("channel 1 ")) << diff.out.toStdString();
    EXPECT_FALSE(diff.out.contains("channel 2 "));
    EXPECT_FALSE(diff.out.contains("channel count"));
    EXPECT_TRUE(diff.out.contains("channel 3 receive frequency "));

    // Beyond IN's channels a gap holds the blank channel, and the summary says so.
    WriteFile(csv, "Location,Frequency\r\n5,146.52\r\n");
    const ToolRun blank = Zrtool({"import-csv", kThree, csv, out, "--dry-run"});
    EXPECT_EQ(blank.code, 0);
    EXPECT_TRUE(blank.out.contains("3 channels now, 5 after.\r\n")) << blank.out.toStdString();
    EXPECT_TRUE(blank.out.contains("channel 4: new 400.00000 / 400.00000"));
    EXPECT_TRUE(blank.out.contains("Channel 4 has no row in the CSV but channels follow it; the radio's channels have "
                                   "no gaps, so it is the blank channel 400.00000 / 400.00000"));
}

// A DCS code whose value is a CTCSS code of its side would be stored as that tone: refused, with why.
TEST(ZrtoolCsv, ADcsCodeTheRadioCannotCarryIsRefused) {
    QTemporaryDir dir;
    const QString csv = dir.path() + "/in.csv", out = dir.path() + "/out.Rox";
    WriteFile(csv, "Location,Frequency,Tone,DtcsCode,RxDtcsCode,CrossMode\r\n"
                   "1,146.52,DTCS,4650\r\n"
                   "2,146.53,Cross,023,7707,DTCS->DTCS\r\n"
                   "3,146.54,DTCS,4651\r\n");
    const ToolRun r = Zrtool({"import-csv", kThree, csv, out});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("rejected line 2 (Location \"1\"): transmit tone D4650N cannot be stored: on the transmit "
                               "side its code is that of the CTCSS tone 67.0, and it reads back as 67.0; channel 1 "
                               "stays as it was\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("rejected line 3 (Location \"2\"): receive tone D7707N cannot be stored: on the receive "
                               "side its code is that of the CTCSS tone 123.0"));
    const ToolRun show = Zrtool({"show", out});
    EXPECT_FALSE(show.out.contains("D67.0N"));
    EXPECT_FALSE(show.out.contains("D123.0N"));
    EXPECT_TRUE(show.out.contains("D4651N   D4651N")) << show.out.toStdString();
}

// Fields echoed in messages are quoted printably and cut: no 1 MB line from an open quote, no message cut
// by a NUL, no escape sequence reaching the terminal.
TEST(ZrtoolCsv, EchoedFieldsAreQuotedPrintablyAndCut) {
    QTemporaryDir dir;
    const QString csv = dir.path() + "/in.csv", out = dir.path() + "/out.Rox";
    QByteArray text = "Location,Frequency,Mode\r\n1,146.52\r\n";
    text += QByteArray("2,146.5\0junk\r\n", 14);
    text += "3,146.54,\x1B]0;owned\x07\x1B[2J\r\n";
    text += "\"" + QByteArray(1000000, 'a') + "\r\n";
    WriteFile(csv, text);
    const ToolRun r = Zrtool({"import-csv", kThree, csv, out});
    EXPECT_EQ(r.code, 3);
    const QList<QByteArray> lines = r.err.split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the end
    for (const QByteArray& line : lines) {
        EXPECT_LT(line.size(), 300) << line.left(300).toStdString();
        for (char c : line) EXPECT_GE(uchar(c), 0x20u) << line.toStdString();
    }
    EXPECT_EQ(lines[0], "zrtool import-csv: rejected line 3 (Location \"2\"): receive frequency \"146.5\\0junk\" is not "
                        "a frequency in MHz; channel 2 stays as it was");
    EXPECT_EQ(lines[1], "zrtool import-csv: rejected line 4 (Location \"3\"): Mode \"\\e]0;owned\\x07\\e[2J\": the radio "
                        "works in FM only; channel 3 stays as it was");
    EXPECT_EQ(lines[2], "zrtool import-csv: rejected line 5 (Location \"" + QByteArray(32, 'a') +
                            "…\"): the quote opened on line 5 is never closed");
}

// Sizes are checked before reading: a 10 GB sparse image or channel list is refused at once, nothing written.
TEST(ZrtoolCsv, HugeSparseFilesAreRefusedUnread) {
    QTemporaryDir dir;
    const QString image = dir.path() + "/huge.Rox", list = dir.path() + "/huge.csv", good = dir.path() + "/good.csv";
    const QString out = dir.path() + "/out.Rox";
    WriteFile(good, "Location,Frequency\r\n1,146.52\r\n");
    for (const QString& name : {image, list}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(10LL << 30)); // a hole: no block of it is on the disk
    }
    const ToolRun asImage = Zrtool({"import-csv", image, good, out});
    EXPECT_EQ(asImage.code, 1);
    EXPECT_TRUE(asImage.err.contains("far too large to be an image")) << asImage.err.toStdString();
    const ToolRun asList = Zrtool({"import-csv", kThree, list, out});
    EXPECT_EQ(asList.code, 1);
    EXPECT_TRUE(asList.err.contains("10737418240 bytes is far too large for a channel list")) << asList.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST(ZrtoolCsv, FailuresAndUsageErrorsWriteNothing) {
    QTemporaryDir dir;
    const QString bad = dir.path() + "/bad.csv", none = dir.path() + "/none.csv", good = dir.path() + "/good.csv";
    const QString out = dir.path() + "/out.Pex";
    WriteFile(bad, "just,some,words\r\n1,2,3\r\n");
    WriteFile(none, "Location,Frequency\r\n40,146.52\r\n1,900\r\n");
    WriteFile(good, "Location,Frequency\r\n1,146.52\r\n");
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{"import-csv", kThree, bad, out}, 1},
        {{"import-csv", kThree, none, out}, 1},
        {{"import-csv", kThree, dir.path() + "/missing.csv", out}, 1},
        {{"import-csv", dir.path() + "/missing.Pex", good, out}, 1},
        {{"import-csv", kThree, good, dir.path() + "/out.csv"}, 2},
        {{"import-csv", kThree, good}, 2},
        {{"export-csv", dir.path() + "/missing.Pex", dir.path() + "/out.csv"}, 1},
        {{"export-csv", kThree, kThree}, 2},
        {{"export-csv", kThree}, 2},
        {{"diff", kThree}, 2},
        {{"diff", kThree, dir.path() + "/missing.Rox"}, 2},
        {{"diff", kThree, bad}, 2},
    };
    for (const auto& c : cases) {
        const ToolRun r = Zrtool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(dir.path() + "/out.csv"));

    const ToolRun dry = Zrtool({"import-csv", kThree, good, out, "--dry-run"});
    EXPECT_EQ(dry.code, 0);
    EXPECT_TRUE(dry.out.contains("channel 1: 145.00500"));
    EXPECT_FALSE(QFile::exists(out));
}

// The import seals every checksum: an IN that fails its checks would come out as an OUT that passes them
// with the damage in it. Refused unless --force, which says what it did.
TEST(ZrtoolCsv, ADamagedInIsRefusedUnlessForced) {
    QTemporaryDir dir;
    const QString in = dir.path() + "/damaged.Rox", csv = dir.path() + "/in.csv", out = dir.path() + "/out.Rox";
    QFile original(kDefault);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray image = original.readAll().trimmed();
    image[2 * 30] = image[2 * 30] == '0' ? '1' : '0'; // a calibration byte: the alignment checksum fails
    WriteFile(in, image);
    WriteFile(csv, "Location,Frequency\r\n1,146.52\r\n");

    ToolRun r = Zrtool({"import-csv", in, csv, out});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.toStdString(), "zrtool: " + in.toStdString() + " fails its checks (the alignment checksum, the image checksum); nothing "
              "imported, " + out.toStdString() + " not written: OUT would pass its checks with the damage sealed in "
              "(--force imports anyway)\n");
    EXPECT_FALSE(QFile::exists(out));

    r = Zrtool({"import-csv", "--force", in, csv, out});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("zrtool import-csv: warning: " + in.toUtf8() + " fails its checks (the alignment checksum, the image checksum)"))
        << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

TEST(ZrtoolCsv, DiffOfTheFixturesNamesFieldsThenBytes) {
    const ToolRun r = Zrtool({"diff", kDefault, kThree});
    EXPECT_EQ(r.code, 1);
    const QByteArray fields = r.out.left(r.out.indexOf("other bytes:"));
    EXPECT_TRUE(fields.contains("channel count 16 -> 3\n"));
    EXPECT_TRUE(fields.contains("channel 2 receive frequency 410.00000 -> 438.01875\n"));
    EXPECT_TRUE(fields.contains("channel 4 only in " + kDefault.toUtf8() + ": 400.00000 / 400.00000"));
    EXPECT_TRUE(r.out.contains("\n0x67D channel section marker: "));
    EXPECT_EQ(Zrtool({"diff", kDefault, kDefault}).code, 0);
    for (const char* cmd : {"export-csv", "import-csv", "diff"}) {
        const ToolRun help = Zrtool({cmd, "--help"});
        EXPECT_EQ(help.code, 0) << cmd;
        EXPECT_TRUE(help.out.startsWith("usage: zrtool")) << cmd;
    }
}

// Output that cannot be written (stdout or stderr closed, or a full disk) fails the command with 1 in
// place of 0 and of import-csv's 3, and with 2 for diff, whose 1 means "different"; a usage error stays
// 2. Files are written all the same, and stderr, when it works, says the status the command ended with.
TEST(ZrtoolCsv, LostOutputTakesItsOwnStatusAndTheFilesAreWrittenAllTheSame) {
    QTemporaryDir dir;
    const QString clean = dir.path() + "/clean.csv", rejecting = dir.path() + "/rejecting.csv";
    WriteFile(clean, "Location,Frequency\r\n1,146.52\r\n");
    WriteFile(rejecting, "Location,Frequency\r\n1,146.52\r\n17,146.53\r\n");
    const struct {
        const char* what;
        QString line; // OUT is the file the command writes
        const char* redirect;
        int code;
        const char* said; // on stderr, when it is there
    } cases[] = {
        {"import-csv, stdout closed", "import-csv " + kThree + " " + clean + " OUT.Rox", ">&-", 1, "the command itself ended with status 0"},
        {"import-csv with a rejected row, stdout closed", "import-csv " + kThree + " " + rejecting + " OUT.Rox", ">&-", 1,
         "the command itself ended with status 3"},
        {"import-csv with a rejected row, stdout full", "import-csv " + kThree + " " + rejecting + " OUT.Rox", ">/dev/full",
         1, "the command itself ended with status 3"},
        {"import-csv with a rejected row, stderr closed", "import-csv " + kThree + " " + rejecting + " OUT.Rox", "2>&-", 1, ""},
        {"export-csv, stdout closed", "export-csv " + kThree + " OUT.csv", ">&-", 1, "the command itself ended with status 0"},
        {"diff of different images, stdout full", "diff " + kThree + " " + kDefault, ">/dev/full", 2,
         "the command itself ended with status 1"},
        {"a usage error, stderr closed", "import-csv " + kThree, "2>&-", 2, ""},
    };
    for (const auto& c : cases) {
        QDir(dir.path()).remove("OUT.Rox");
        QDir(dir.path()).remove("OUT.csv");
        QProcess p;
        p.setWorkingDirectory(dir.path());
        const QString toErr = QString(c.redirect).startsWith("2>") ? QString() : QStringLiteral(" 2>err");
        p.start("bash", {"-c", QStringLiteral("\"%1\" %2 %3%4; echo \"status $?\"")
                                   .arg(QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool"), c.line, c.redirect, toErr)});
        p.waitForFinished(30000);
        EXPECT_EQ(p.readAllStandardOutput().trimmed().split('\n').last(), "status " + QByteArray::number(c.code)) << c.what;
        const bool writes = !QString(c.what).startsWith("a usage") && !QString(c.what).startsWith("diff");
        if (writes)
            EXPECT_TRUE(QFile::exists(dir.path() + (c.line.contains("OUT.csv") ? "/OUT.csv" : "/OUT.Rox"))) << c.what;
        if (*c.said) {
            const QByteArray err = ReadAll(dir.path() + "/err");
            EXPECT_TRUE(err.contains("zrtool: cannot write to stdout: ")) << c.what << "\n" << err.toStdString();
            EXPECT_TRUE(err.contains(c.said)) << c.what << "\n" << err.toStdString();
        }
    }
}

} // namespace
