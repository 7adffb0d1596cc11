// zrtool export-csv, import-csv and diff as scripts use them: exit codes, output, files.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "zrtool_process.h"

namespace {

// A failed open stops only this helper, through the fatal assertion; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// ZR_FIXTURES is a build-time path. kThree holds three channels and kDefault sixteen, as the diff
// test expects.
const QString kFixtures = QStringLiteral(ZR_FIXTURES);
const QString kThree = kFixtures + "/three_channels.Pex", kDefault = kFixtures + "/default.Rox";

// Exporting and then importing onto the same base image must give an image that diff finds
// identical: exit 0 and no output.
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
    EXPECT_EQ(lines[0], "zrtool import-csv: rejected line 3 (Location 17): Location must be 1-16 (the radio has 16 channels)");
    EXPECT_TRUE(lines[1].startsWith("zrtool import-csv: rejected line 4 (Location 2): transmit tone 67.1 Hz"));
    EXPECT_TRUE(r.out.contains("3 channels now, 1 after."));
    ASSERT_TRUE(QFile::exists(out));
    const ToolRun diff = Zrtool({"diff", kThree, out});
    // Exit 1 means the files differ. Each change is named by channel and field, with old and new
    // values.
    EXPECT_EQ(diff.code, 1);
    EXPECT_TRUE(diff.out.contains("channel 1 receive frequency 145.00500 -> 146.52000\n"));
    EXPECT_TRUE(diff.out.contains("channel 1 transmit tone D023I -> 67.0\n"));
    EXPECT_TRUE(diff.out.contains("channel count 3 -> 1\n"));
}

TEST(ZrtoolCsv, AHugeFileIsRefusedUnreadAndManyBadRowsAreCounted) {
    QTemporaryDir dir;
    const QString huge = dir.path() + "/huge.csv", many = dir.path() + "/many.csv", out = dir.path() + "/out.Rox";
    QByteArray rows = "Location,Frequency\r\n1,146.52\r\n";
    // 30 bytes of rows plus 1048576 newlines make 1048606 bytes, over the 1048576 limit. The
    // import refuses with exit 1 before parsing and creates no output.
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
    EXPECT_EQ(lines[19], "zrtool import-csv: rejected line 22 (Location 17): Location must be 1-16 (the radio has 16 channels)");
    EXPECT_EQ(lines[20], "zrtool import-csv: ... and 80 more");
    EXPECT_TRUE(QFile::exists(out));
}

TEST(ZrtoolCsv, FailuresAndUsageErrorsWriteNothing) {
    QTemporaryDir dir;
    const QString bad = dir.path() + "/bad.csv", none = dir.path() + "/none.csv", good = dir.path() + "/good.csv";
    const QString out = dir.path() + "/out.Pex";
    WriteFile(bad, "just,some,words\r\n1,2,3\r\n");
    WriteFile(none, "Location,Frequency\r\n40,146.52\r\n1,900\r\n");
    WriteFile(good, "Location,Frequency\r\n1,146.52\r\n");
    // Exit 1 is for unreadable input or input with no usable row. Exit 2 is for usage errors: a
    // missing argument, a .csv output name, exporting onto the input, or diffing a missing or
    // non-image file. Every case writes to stderr.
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

    // --dry-run exits 0 and reports channel 1 with its frequency in the base image, 145.00500, but
    // writes nothing.
    const ToolRun dry = Zrtool({"import-csv", kThree, good, out, "--dry-run"});
    EXPECT_EQ(dry.code, 0);
    EXPECT_TRUE(dry.out.contains("channel 1: 145.00500"));
    EXPECT_FALSE(QFile::exists(out));
}

TEST(ZrtoolCsv, DiffOfTheFixturesNamesFieldsThenBytes) {
    const ToolRun r = Zrtool({"diff", kDefault, kThree});
    EXPECT_EQ(r.code, 1);
    // Field differences come before the "other bytes:" section, so only the text up to it is
    // searched for them.
    const QByteArray fields = r.out.left(r.out.indexOf("other bytes:"));
    EXPECT_TRUE(fields.contains("channel count 16 -> 3\n"));
    EXPECT_TRUE(fields.contains("channel 2 receive frequency 410.00000 -> 438.01875\n"));
    EXPECT_TRUE(fields.contains("channel 4 only in " + kDefault.toUtf8() + ": 400.00000 / 400.00000"));
    // The byte section gives each offset in hex with its field name.
    EXPECT_TRUE(r.out.contains("\n0x67D channel section marker: "));
    EXPECT_EQ(Zrtool({"diff", kDefault, kDefault}).code, 0);
    // Each subcommand prints its usage to stdout and exits 0 for --help.
    for (const char* cmd : {"export-csv", "import-csv", "diff"}) {
        const ToolRun help = Zrtool({cmd, "--help"});
        EXPECT_EQ(help.code, 0) << cmd;
        EXPECT_TRUE(help.out.startsWith("usage: zrtool")) << cmd;
    }
}

} // namespace
