// One set of command-line conventions for zrprog, zrtool and zrsim, run as a user or a script runs them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "zrtool_process.h"

namespace {

struct Program {
    const char* name;
    QString path;
};
// The paths are fixed at compile time from ZR_BINARY_DIR, so the binaries of the same build are
// run.
const Program kPrograms[] = {
    {"zrprog", QStringLiteral(ZR_BINARY_DIR "/src/app/zrprog")},
    {"zrtool", QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool")},
    {"zrsim", QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim")},
};

// No display at all: whatever needs none must work so.
ToolRun RunWithoutDisplay(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these variables leaves a graphical program no display to open, so help, version and
    // usage errors must all be handled before any display is needed.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
    p.setProcessEnvironment(env);
    p.start(program, args);
    // A run that outlives 20 seconds is killed and reported as code -1, as is a crash, so neither
    // can pass as success.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, {}};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

TEST(Conventions, HelpVersionAndUsageErrorsInAllThree) {
    for (const Program& prog : kPrograms) {
        const ToolRun version = RunWithoutDisplay(prog.path, {"--version"});
        // Version is one line: the program name and the build's version. Help goes to stdout with
        // exit 0. Usage errors exit 2 with empty stdout and a stderr message prefixed by the
        // program name.
        EXPECT_EQ(version.code, 0) << prog.name << version.err.toStdString();
        EXPECT_EQ(version.out, QByteArray(prog.name) + " " ZR_VERSION "\n") << prog.name;

        for (const char* help : {"--help", "-h"}) {
            const ToolRun r = RunWithoutDisplay(prog.path, {help});
            EXPECT_EQ(r.code, 0) << prog.name << " " << help;
            EXPECT_TRUE(r.out.contains("--version")) << prog.name << " " << help;
            EXPECT_FALSE(r.out.contains("quit-after-show")) << prog.name; // for measurements, not users
            EXPECT_TRUE(r.err.isEmpty()) << prog.name;
        }

        const struct {
            QStringList args;
        } usage[] = {{{"--no-such-option"}}, {{"--port"}}, {{"stray"}}};
        for (const auto& u : usage) {
            const ToolRun r = RunWithoutDisplay(prog.path, u.args);
            EXPECT_EQ(r.code, 2) << prog.name << " " << u.args.join(' ').toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << prog.name;
            EXPECT_TRUE(r.err.startsWith(QByteArray(prog.name) + ":")) << prog.name << r.err.toStdString();
        }
    }
}

// A name zrprog cannot open is a usage error that says what is wrong with it.
TEST(Conventions, ZrprogSaysWhyItCannotOpenAName) {
    QTemporaryDir dir;
    // The folder is named .Rox so that only its being a folder is wrong. The existing text file
    // checks the extension, and with two names the second one is reported.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.Rox"));
    QFile text(dir.path() + "/notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{dir.path() + "/folder.Rox"}, "folder.Rox: a folder, not a file\n"},
        {{dir.path() + "/missing.Rox"}, "missing.Rox: no such file\n"},
        {{dir.path() + "/notes.txt"}, "notes.txt: not a .Pex or .Rox file\n"},
        {{dir.path() + "/missing.Rox", "second.Rox"}, "second.Rox: one file at most can be opened\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = RunWithoutDisplay(QStringLiteral(ZR_BINARY_DIR "/src/app/zrprog"), c.args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_TRUE(r.err.startsWith("zrprog: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}

TEST(Conventions, ZrtoolOptionsBothWaysAndTheEndOfOptions) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("ttyUSB7");
    // Exit 1 is a failure to reach the device and 2 is a usage error. --port=X and --port X are
    // equal, options may follow positional names, and --trace comes before the command. After --,
    // --port is a file name, so the required port is missing. show takes neither --port nor
    // --trace.
    const struct {
        QStringList args;
        int code;
        const char* err; // must appear on stderr
    } cases[] = {
        {{"read", "--port=" + missing, dir.filePath("a.Rox")}, 1, "does not exist"},
        {{"read", "--port", missing, dir.filePath("a.Rox")}, 1, "does not exist"},
        {{"read", dir.filePath("a.Rox"), "--port", missing, "--retries=0"}, 1, "does not exist"},
        {{"--trace", dir.filePath("t.txt"), "read", "--port", missing, dir.filePath("a.Rox")}, 1, "does not exist"},
        {{"read", "--", "--port", missing}, 2, "--port DEV is required"},
        {{"read", "--port", missing, "--retries", "x", dir.filePath("a.Rox")}, 2, "--retries takes a number"},
        {{"show", "--port", missing}, 2, "Unknown option 'port'"},
        {{"--trace", dir.filePath("t.txt"), "show", dir.filePath("a.Rox")}, 2, "Unknown option 'trace'"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Zrtool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    }
    // After "--" a name that starts with a dash is a file.
    QDir::setCurrent(dir.path());
    const ToolRun made = Zrtool({"new", "--", "-odd.Rox"});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("-odd.Rox")));
}

// Every command that did its work says so on stdout, and nothing else lands on stderr.
TEST(Conventions, SuccessLinesGoToStdout) {
    QTemporaryDir dir;
    const QString rox = dir.filePath("r.Rox"), pex = dir.filePath("r.Pex"), csv = dir.filePath("c.csv");
    // The order matters, since each run reads what an earlier one wrote: convert and export-csv
    // read the new .Rox, and import-csv reads both it and the CSV.
    const QStringList runs[] = {
        {"new", rox}, {"convert", rox, pex}, {"export-csv", rox, csv}, {"import-csv", rox, csv, dir.filePath("o.Rox")},
    };
    for (const QStringList& args : runs) {
        const ToolRun r = Zrtool(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("written")) << args.join(' ').toStdString() << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << args.join(' ').toStdString() << r.err.toStdString();
    }
}

} // namespace
