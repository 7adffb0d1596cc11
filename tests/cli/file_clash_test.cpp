// No command of zrtool reads or writes one file under two of its roles: every command's file arguments,
// each named again in every way a system can name one file (the same name, "./x", "../dir/x", the
// absolute path, a link, a link to the folder, a hard link), are refused as a usage error before
// anything is read, written or opened, and every file is left as it was.
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "zrtool_process.h"

namespace {

const QString kFixtures = QStringLiteral(ZR_FIXTURES);

struct Alias {
    const char* how;
    QString name; // relative to the working folder, sub/
};

// Every name of base (a path relative to sub/, the working folder) that reaches the same file.
std::vector<Alias> AliasesOf(const QString& root, const QString& base) {
    const QString flat = QString(base).replace('/', '-');
    std::vector<Alias> out{{"the same name", base},
                           {"./", "./" + base},
                           {"../sub/", "../sub/" + base},
                           {"the absolute path", root + "/sub/" + base},
                           {"through a linked folder", "../sublink/" + base}};
    const QString link = root + "/link-" + flat, relative = root + "/rel-" + flat;
    QFile::remove(link);
    QFile::remove(relative);
    if (QFile::link(root + "/sub/" + base, link)) out.push_back({"a link", "../link-" + flat});
    if (::symlink(QFile::encodeName("sub/" + base).constData(), QFile::encodeName(relative).constData()) == 0)
        out.push_back({"a relative link", "../rel-" + flat});
    const QString hard = root + "/hard-" + flat;
    QFile::remove(hard);
    if (QFile::exists(root + "/sub/" + base) &&
        ::link(QFile::encodeName(root + "/sub/" + base).constData(), QFile::encodeName(hard).constData()) == 0)
        out.push_back({"a hard link", "../hard-" + flat});
    return out;
}

// Every file under the folder, by its path, with its content.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[path] = ReadAll(path);
    }
    return out;
}

class FileClash : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root, sub, previous;

    void SetUp() override {
        root = dir.path();
        sub = root + "/sub";
        ASSERT_TRUE(QDir().mkpath(sub + "/radios"));
        ASSERT_TRUE(QDir().mkpath(sub + "/bk"));
        ASSERT_TRUE(QFile::link(sub, root + "/sublink"));
        const QByteArray image = ReadAll(kFixtures + "/default.Rox");
        for (const char* name : {"x.Rox", "t-ttyB.txt", "radios/ZR18000001.Rox", "bk/2026-12-01(9.05.07).rox"})
            Write(name, image);
        ASSERT_EQ(Zrtool({"export-csv", sub + "/x.Rox", sub + "/c.csv"}).code, 0);
        Write("ports.txt", (root + "/ttyA\n").toUtf8());
        Write("bk/说明.txt", "kept\n");
        previous = QDir::currentPath();
        QDir::setCurrent(sub);
    }
    void TearDown() override { QDir::setCurrent(previous); }
    void Write(const QString& name, const QByteArray& content) {
        QFile f(sub + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The command line with {A} as base and {B} as the alias, and the backup folder for the run.
    ToolRun Run(QStringList args, const QString& base, const QString& alias, const QString& backups) {
        for (QString& a : args) a.replace("{A}", base).replace("{B}", alias).replace("{R}", root);
        return Zrtool(args, backups);
    }
};

TEST_F(FileClash, EveryCommandRefusesOneFileUnderTwoRolesBeforeTouchingAnything) {
    // Ports that do not exist: a command let through would fail on them (exit 1), never with exit 2.
    const QString a = "{R}/ttyA", b = "{R}/ttyB";
    const struct {
        const char* base; // the file the command names twice
        QStringList args;
        const char* says;
        bool backupsHere = false; // ZRPROG_BACKUP_DIR is sub/bk
    } cases[] = {
        {"x.Rox", {"convert", "{A}", "{B}"}, "IN {A} and OUT {B} are the same file"},
        {"x.Rox", {"convert", "{B}", "{A}"}, "are the same file"},
        {"x.Rox", {"export-csv", "{A}", "{B}"}, "are the same file"},
        {"c.csv", {"import-csv", "x.Rox", "{A}", "{B}"}, "CSV {A} and OUT {B} are the same file"},
        {"x.Rox", {"--trace", "{B}", "write", "--port", a, "{A}"}, "the trace {B} and IN {A} are the same file"},
        {"x.Rox", {"--trace", "{B}", "restore", "--port", a, "--read-first", "{A}"}, "are the same file"},
        {"x.Rox", {"--trace", "{B}", "read", "--port", a, "{A}"}, "the trace {B} and OUT {A} are the same file"},
        {"new.Rox", {"--trace", "{B}", "read", "--port", a, "{A}"}, "the trace {B} and OUT {A} are the same file"},
        {"ports.txt", {"read", "--ports-from", "{A}", "{B}"}, "the port list {A} and OUT {B} are the same file"},
        {"ports.txt", {"--trace", "{B}", "write", "--ports-from", "{A}", "x.Rox"}, "are the same file"},
        // With several ports each has its own trace: t.txt becomes t-ttyA.txt and t-ttyB.txt.
        {"t-ttyB.txt", {"--trace", "t.txt", "write", "--port", a, "--port", b, "{B}"},
         "the trace t-ttyB.txt and IN {B} are the same file"},
        // Files the command saves in a folder: the radios' files in DIR, the backups and the folder's note.
        {"radios/ZR18000001.Rox", {"--trace", "{B}", "read", "--port", a, "radios/"},
         "the trace {B} is in DIR radios/, where the command saves a file of that name"},
        // Several ports: a trace of each, in DIR with a radio file's ending.
        {"radios/ZR18000001.Rox", {"read", "--port", a, "--port", b, "--trace", "radios/t.Rox", "radios"},
         "the trace radios/t-ttyA.Rox is in DIR radios"},
        {"bk/说明.txt", {"--trace", "{B}", "read", "--port", a, "o.Rox"}, "is in the backup folder", true},
        {"bk/2026-12-01(9.05.07).rox", {"read", "--port", a, "{B}"}, "OUT {B} is in the backup folder", true},
    };
    for (const auto& c : cases) {
        for (const Alias& alias : AliasesOf(root, c.base)) {
            const QMap<QString, QByteArray> before = Snapshot(root);
            const ToolRun r = Run(c.args, c.base, alias.name, c.backupsHere ? sub + "/bk" : root + "/no-backups");
            const QString says = QString(c.says).replace("{A}", c.base).replace("{B}", alias.name);
            const std::string what = (c.args.join(' ') + " with " + alias.how).toStdString();
            EXPECT_EQ(r.code, 2) << what << "\n" << r.err.toStdString();
            EXPECT_TRUE(QString::fromUtf8(r.err).contains(says)) << what << "\n" << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("no file or radio was touched")) << what;
            EXPECT_TRUE(r.out.isEmpty()) << what;
            EXPECT_EQ(Snapshot(root), before) << what;
        }
    }
}

TEST_F(FileClash, ReadingOneFileTwiceAndImportingOverInAreNoClash) {
    const struct {
        const char* base;
        QStringList args;
        int code;
    } cases[] = {
        {"x.Rox", {"diff", "{A}", "{B}"}, 0},
        {"x.Rox", {"import-csv", "{A}", "c.csv", "{B}", "--dry-run"}, 0},
        // Restoring a backup with --read-first: the new backup takes a name of its own.
        {"bk/2026-12-01(9.05.07).rox", {"restore", "--read-first", "--port", "{R}/ttyA", "{B}"}, 1},
    };
    for (const auto& c : cases)
        for (const Alias& alias : AliasesOf(root, c.base)) {
            const ToolRun r = Run(c.args, c.base, alias.name, sub + "/bk");
            EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << " with " << alias.how << "\n"
                                      << r.err.toStdString();
        }
}

} // namespace

namespace {

TEST_F(FileClash, AChannelListOrATraceNeverReplacesAnImage) {
    ASSERT_TRUE(QFile::copy(sub + "/x.Rox", sub + "/precious.bak"));
    ASSERT_EQ(Zrtool({"convert", sub + "/x.Rox", sub + "/raw.Pex"}).code, 0);
    ASSERT_TRUE(QFile::rename(sub + "/raw.Pex", sub + "/raw.bin"));
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"export-csv", "x.Rox", "precious.Rox"}, "OUT precious.Rox has the ending of a radio image (.Pex or .Rox)"},
        {{"export-csv", "x.Rox", "PRECIOUS.pex"}, "has the ending of a radio image"},
        {{"export-csv", "x.Rox", "precious.bak"}, "OUT precious.bak holds a radio image; choose another name"},
        {{"export-csv", "x.Rox", "raw.bin"}, "OUT raw.bin holds a radio image"},
        {{"--trace", "precious.bak", "read", "--port", root + "/ttyA", "o.Rox"}, "the trace precious.bak holds a radio image"},
        {{"--trace", "cable.Rox", "read", "--port", root + "/ttyA", "o.Rox"}, "the trace cable.Rox has the ending"},
    };
    for (const auto& c : cases) {
        const QMap<QString, QByteArray> before = Snapshot(root);
        const ToolRun r = Zrtool(c.args, root + "/no-backups");
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(Snapshot(root), before) << c.args.join(' ').toStdString();
    }
    const ToolRun csv = Zrtool({"export-csv", "x.Rox", "channels.csv"});
    EXPECT_EQ(csv.code, 0) << csv.err.toStdString();
}

} // namespace
