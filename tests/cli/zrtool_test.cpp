// zrtool as scripts use it: exit codes, output and files.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "files/image_file_io.h"
#include "image/default_image.h"
#include "image/sections.h"
#include "zrtool_process.h"

namespace {

// Fixture directory, set at build time by the ZR_FIXTURES macro; tests read images from here and
// write only into their own QTemporaryDir.
const QString kFixtures = QStringLiteral(ZR_FIXTURES);

} // namespace

// Walks one image through new, show, check and two conversions. The ROX written by new must come
// back byte for byte after ROX to PEX to ROX, and must equal the default.Rox fixture, so new
// writes exactly the built-in image.
TEST(Zrtool, NewShowCheckConvert) {
    QTemporaryDir dir;
    const QString rox = dir.path() + "/start.ROX", pex = dir.path() + "/start.pex", back = dir.path() + "/back.Rox";
    ASSERT_EQ(Zrtool({"new", rox}).code, 0);
    const ToolRun show = Zrtool({"show", rox});
    EXPECT_EQ(show.code, 0);
    // show prints the version string and a table row for channel 16 with 400.00000 on both sides,
    // as the default image holds.
    EXPECT_TRUE(show.out.contains("23.06"));
    EXPECT_TRUE(show.out.contains(" 16  400.00000  400.00000"));
    EXPECT_EQ(Zrtool({"check", rox}).code, 0);
    ASSERT_EQ(Zrtool({"convert", rox, pex}).code, 0);
    ASSERT_EQ(Zrtool({"convert", pex, back}).code, 0);
    // The PEX form is the 512-byte binary image; the ROX form is the same bytes as hexadecimal
    // text, so ROX files can be compared whole.
    EXPECT_EQ(ReadAll(pex).size(), 512);
    EXPECT_EQ(ReadAll(back), ReadAll(rox));
    EXPECT_EQ(ReadAll(rox), ReadAll(kFixtures + "/default.Rox"));
}

// Pins the JSON names and value forms that scripts rely on: frequencies and tones are strings, an
// absent transmit frequency is null and not an empty string, signalling numbers are integers, and
// deviation is a double in kHz.
TEST(Zrtool, ShowJsonFollowsTheContract) {
    const ToolRun r = Zrtool({"show", kFixtures + "/three_channels.Pex", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["serial"].toString(), "ZR18000001");
    EXPECT_EQ(o["version"].toString(), "23.06");
    EXPECT_TRUE(o["checksums_ok"].toBool());
    const QJsonObject s = o["settings"].toObject();
    EXPECT_EQ(s["power_low"].toInt(), 30);
    EXPECT_EQ(s["squelch"].toInt(), 9);
    EXPECT_EQ(s["system_deviation_khz"].toDouble(), 5.0);
    EXPECT_EQ(s["pl_deviation_hz"].toInt(), 750);
    EXPECT_EQ(s["mic_gain_db"].toInt(), 0);
    EXPECT_EQ(s["tot_seconds"].toInt(), 0);
    EXPECT_TRUE(s["vox"].toBool());
    EXPECT_EQ(s["power_save"].toInt(), 2);
    const QJsonArray ch = o["channels"].toArray();
    ASSERT_EQ(ch.size(), 3);
    const QJsonObject c1 = ch[0].toObject(), c2 = ch[1].toObject();
    EXPECT_EQ(c1["channel"].toInt(), 1);
    EXPECT_EQ(c1["rx_mhz"].toString(), "145.00500");
    EXPECT_TRUE(c1["tx_mhz"].isNull());
    EXPECT_EQ(c1["rx_tone"].toString(), "67.0");
    EXPECT_EQ(c1["tx_tone"].toString(), "D023I");
    EXPECT_EQ(c1["power"].toString(), "Low");
    EXPECT_EQ(c1["rx_signalling"].toInt(), 2);
    EXPECT_EQ(c2["tx_tone"].toString(), "254.1");
    EXPECT_EQ(c2["rx_tone"].toString(), "D754N");
    EXPECT_EQ(c2["tx_signalling"].toInt(), 3);
}

TEST(Zrtool, ShowJsonListsTheSignallingEntries) {
    const ToolRun r = Zrtool({"show", kFixtures + "/default.Rox", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray sig = doc.object()["signalling"].toArray();
    ASSERT_EQ(sig.size(), 1); // the built-in image holds one MDC-1200 entry
    const QJsonObject e = sig[0].toObject();
    EXPECT_EQ(e["slot"].toInt(), 1);
    EXPECT_EQ(e["type"].toString(), "MDC-1200");
    EXPECT_EQ(e["id"].toString(), "4539");
    EXPECT_EQ(e["ptt_id"].toString(), "post");
    EXPECT_EQ(e["ack_preamble_s"].toDouble(), 0.5);
}

// Exit 1 means a file could not be read or parsed; exit 2 means the command line is wrong (unknown
// command, missing argument, or an output name without an image or PEX ending). Every case must
// also write something to stderr.
TEST(Zrtool, FailuresExitNonZeroWithOneLineAndWriteNothing) {
    QTemporaryDir dir;
    QFile bad(dir.path() + "/bad.Rox");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Four hex digits and a line break: far too short for an image, so the error can name the
    // exact place where the text ends.
    bad.write("0123\r\n");
    bad.close();
    struct Case { QStringList args; int code; } cases[] = {
        {{"show", dir.path() + "/missing.Rox"}, 1},
        {{"show", bad.fileName()}, 1},
        {{"check", bad.fileName()}, 1},
        {{"convert", bad.fileName(), dir.path() + "/out.Pex"}, 1},
        {{"convert", kFixtures + "/default.Rox", dir.path() + "/out.txt"}, 2},
        {{"new", dir.path() + "/out.bin"}, 2},
        {{"new"}, 2},
        {{"show"}, 2},
        {{"frobnicate"}, 2},
        {{}, 2},
    };
    for (const auto& c : cases) {
        const ToolRun r = Zrtool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.args.join(' ').toStdString();
    }
    EXPECT_TRUE(Zrtool({"show", bad.fileName()}).err.contains("line 1, character 4: the archive ends after 4 hexadecimal digits"));
    // The failed convert and new runs must leave no partial or empty output behind.
    EXPECT_FALSE(QFile::exists(dir.path() + "/out.Pex"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/out.txt"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/out.bin"));
}

TEST(Zrtool, CheckNamesTheBrokenChecksum) {
    QTemporaryDir dir;
    QByteArray img = ReadAll(kFixtures + "/default.Rox");
    // Toggles one hex digit between 0 and 1, so it always differs from the fixture; only the
    // alignment checksum breaks, and check must exit 1 while naming that one line WRONG and the
    // others ok.
    img[2 * 60] = img[2 * 60] == '0' ? '1' : '0'; // an alignment byte
    QFile f(dir.path() + "/broken.Rox");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(img);
    f.close();
    const ToolRun r = Zrtool({"check", f.fileName()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains("alignment           WRONG"));
    EXPECT_TRUE(r.out.contains("identity            ok"));
}

// The checksum verdict speaks of checksums only: an impossible count under sealed checksums is its own line,
// in show, show --json and check alike; and the refusal to write counts what fails.
TEST(Zrtool, ChecksumsAndCountsAreSaidApart) {
    QTemporaryDir dir;
    zr::Image image = zr::DefaultImage();
    image[417] = 200; // the signalling count; every checksum sealed over it
    // The section checksum is sealed over three records, so it holds despite the impossible count
    // of 200 and only the count check fails.
    zr::SealSection(image, 416, zr::kSectionHeadBytes + 3 * zr::kSignallingRecordBytes, 418); // as a split reads it: three entries
    // Sealed after the section, because that seal writes a byte that the whole-image checksum
    // covers.
    zr::SealSection(image, 0, zr::kImageBytes, zr::kImageChecksumByte);
    const QString path = dir.path() + "/count.Pex";
    ASSERT_TRUE(zr::SaveImageFile(path, image));
    const ToolRun show = Zrtool({"show", path});
    // The two verdicts stay on separate lines, so a good checksum never hides a bad count.
    EXPECT_TRUE(show.out.contains("Checksums                 all hold\n")) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains("Address and counts        DO NOT HOLD (zrtool check tells which)\n"));
    const QJsonObject json = QJsonDocument::fromJson(Zrtool({"show", path, "--json"}).out).object();
    EXPECT_TRUE(json["checksums_ok"].toBool());
    EXPECT_FALSE(json["address_and_counts_ok"].toBool());
    const ToolRun check = Zrtool({"check", path});
    EXPECT_EQ(check.code, 1);
    EXPECT_TRUE(check.out.contains("signalling count    WRONG")) << check.out.toStdString();
    // One failing check "does" not hold; two "do".
    const ToolRun one = Zrtool({"write", "--port", dir.path() + "/none", path});
    EXPECT_TRUE(one.err.contains("the signalling count (200, does not fit the image) does not hold")) << one.err.toStdString();
    // A second change, made after the first file was saved and written to its own file, so that
    // two checks fail and the message switches to the plural.
    image[126] = 17;
    const QString two = dir.path() + "/two.Pex";
    ASSERT_TRUE(zr::SaveImageFile(two, image));
    EXPECT_TRUE(Zrtool({"write", "--port", dir.path() + "/none", two}).err.contains(") do not hold"));
}

// --help exits 0 with the usage text on stdout, unlike a usage error, which exits 2 with text on
// stderr.
TEST(Zrtool, HelpForEveryCommand) {
    for (const char* cmd : {"new", "show", "check", "convert"}) {
        const ToolRun r = Zrtool({cmd, "--help"});
        EXPECT_EQ(r.code, 0) << cmd;
        EXPECT_TRUE(r.out.startsWith("usage: zrtool")) << cmd;
    }
    EXPECT_EQ(Zrtool({"--help"}).code, 0);
}

// Every command that reads or writes a file, against each thing that is not a regular file: one
// line and a failure exit, at once (a FIFO without a writer must not block), and the thing left in place.
TEST(Zrtool, SpecialFilesAreRefusedByEveryCommand) {
    QTemporaryDir dir;
    const auto at = [&](const QString& name) { return dir.filePath(name); };
    const QString good = kFixtures + "/default.Rox";
    struct Target {
        QString name;
        const char* says;
    };
    std::vector<Target> targets;
    // A FIFO with no writer: opening it for reading would block, so the tool has to look at the
    // type before opening anything.
    ASSERT_EQ(mkfifo(QFile::encodeName(at("pipe.Rox")).constData(), 0600), 0);
    targets.push_back({"pipe.Rox", "a named pipe (FIFO)"});
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.Rox"));
    targets.push_back({"folder.Rox", "a directory"});
    // A symlink to /dev/zero, which never ends when read; the link must be followed and its
    // target's type refused.
    ASSERT_TRUE(QFile::link("/dev/zero", at("zero.Rox")));
    targets.push_back({"zero.Rox", "a character device"});
    // A device node can only be made as root; otherwise this target is skipped, and the /dev/zero
    // link alone covers character devices.
    if (geteuid() == 0 && mknod(QFile::encodeName(at("device")).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        ASSERT_TRUE(QFile::link(at("device"), at("device.Rox")));
        targets.push_back({"device.Rox", "a character device"});
    }
    // A link to a name that does not exist; writing through it would create nothing.Rox, which the
    // last check rules out.
    ASSERT_TRUE(QFile::link(at("nothing.Rox"), at("dangling.Rox")));
    targets.push_back({"dangling.Rox", nullptr}); // reads: no such file; writes: a link to nothing

    // lstat and not stat, so a link reports as a link and a replaced or deleted entry shows up; 0
    // means the path is gone.
    const auto typeOf = [](const QString& path) {
        struct stat st {};
        return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0u;
    };
    for (const Target& t : targets) {
        const QString x = at(t.name);
        // Each thing is tried as the image input, as the CSV input of import-csv, and as the
        // output of new, convert and export-csv.
        const QStringList commands[] = {
            {"check", x}, {"show", x}, {"convert", x, at("out.Pex")}, {"diff", x, good}, {"export-csv", x, at("o.csv")},
            {"import-csv", x, at("none.csv"), at("o2.Rox")}, {"import-csv", good, x, at("o3.Rox")},
            {"new", x}, {"convert", good, x}, {"export-csv", good, x},
        };
        const unsigned type = typeOf(x);
        for (const QStringList& args : commands) {
            const ToolRun r = Zrtool(args);
            const std::string what = (args.join(' ') + ": ").toStdString() + r.err.toStdString();
            // export-csv refuses an image's name for its channel list before it looks at the file.
            const bool imageName = args[0] == "export-csv" && args[2] == x;
            EXPECT_EQ(r.code, args[0] == "diff" || imageName ? 2 : 1) << what; // diff: 1 means "different"
            EXPECT_EQ(r.err.count('\n'), imageName ? 2 : 1) << what;           // a usage error adds the usage line
            if (imageName) {
                EXPECT_TRUE(r.err.contains("has the ending of a radio image")) << what;
            } else if (t.says) {
                EXPECT_TRUE(r.err.contains(t.says)) << what;
            }
            // The type must match the one taken before any command ran: nothing deleted, replaced
            // or written through.
            EXPECT_EQ(typeOf(x), type) << what;
        }
    }
    // No command may create the file that the dangling link points to.
    EXPECT_FALSE(QFile::exists(at("nothing.Rox")));
}

// A save killed halfway leaves its temporary, named for what it is; the next save into that folder
// clears those a minute old, and nothing else.
TEST(Zrtool, TheNextSaveClearsAnUnfinishedSavesTemporary) {
    QTemporaryDir dir;
    // Backdates each file's modification time, so it has the age the test needs.
    const auto make = [&](const QString& name, int secondsAgo) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a copy");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    };
    make("target.Rox.unfinished-save-Ab12Cd", 120); // left by a killed save
    make("other.Pex.unfinished-save-zZ9yY8", 3600);
    make("target.Rox.unfinished-save-Xy34Zw", 5);   // may be another program's save in progress
    make("target.Rox.backup", 3600);                // the user's
    make("target.Rox.unfinished-save-Ab12Cd.txt", 3600);
    // The cleanup runs as part of any save into the folder; convert is the save used here.
    ASSERT_EQ(Zrtool({"convert", kFixtures + "/default.Rox", dir.filePath("target.Rox")}).code, 0);
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    // Only names of the exact form name.unfinished-save-XXXXXX that are over a minute old are
    // removed, other.Pex's included although it belongs to another target. The 5-second one, the
    // .txt one and the backup all stay.
    EXPECT_EQ(left, (QStringList{"target.Rox", "target.Rox.backup", "target.Rox.unfinished-save-Ab12Cd.txt",
                                 "target.Rox.unfinished-save-Xy34Zw"}));
    EXPECT_EQ(ReadAll(dir.filePath("target.Rox")), ReadAll(kFixtures + "/default.Rox"));
}

// PL deviation bits 00 name no list entry: show, its JSON and diff all say so, in one wording.
TEST(Zrtool, ShowAndDiffSayTheSameOfAPlDeviationNotSet) {
    QTemporaryDir dir;
    QByteArray image = ReadAll(kFixtures + "/default.Rox");
    // The fixture's hex text is broken into lines; with the breaks stripped it is 1024 digits for
    // 512 bytes, so byte n starts at character 2n.
    image.replace("\r", "").replace("\n", "");
    ASSERT_EQ(image.size(), 1024);
    const int byte67 = image.mid(2 * 67, 2).toInt(nullptr, 16);
    // Masking with 0x9F clears the bits 0x60 and keeps the rest. The value is written back as two
    // uppercase hex digits, padded with zeros so that a small value such as 5 still fills both
    // characters.
    image.replace(2 * 67, 2, QByteArray::number(byte67 & 0x9F, 16).rightJustified(2, '0').toUpper());
    const QString unset = dir.filePath("unset.Rox");
    QFile f(unset);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written as one unbroken line of hex; the tool reads that form as well.
    f.write(image);
    f.close();

    const ToolRun show = Zrtool({"show", unset});
    const QByteArray line = show.out.mid(show.out.indexOf("PL deviation"));
    // The label is padded to 24 columns, and the value is the words not set in place of a number.
    EXPECT_TRUE(line.startsWith(QByteArray("PL deviation").leftJustified(24) + "not set\n")) << show.out.toStdString();
    const ToolRun json = Zrtool({"show", unset, "--json"});
    // In JSON an unset deviation is null, not 0 and not a string.
    EXPECT_TRUE(QJsonDocument::fromJson(json.out).object()["settings"].toObject()["pl_deviation_hz"].isNull());
    const ToolRun diff = Zrtool({"diff", kFixtures + "/default.Rox", unset});
    EXPECT_TRUE(diff.out.contains("PL deviation ")) << diff.out.toStdString();
    EXPECT_TRUE(diff.out.contains(" -> not set\n")) << diff.out.toStdString();
}
