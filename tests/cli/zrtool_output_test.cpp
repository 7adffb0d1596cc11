// zrtool never dies of its own output: a reader that closed the pipe or a file-size limit is a write
// error; every radio finishes as it would have, and the exit status says what happened. Run through a
// real shell, as a user's pipeline runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/sim_process.h"
#include "zrtool_process.h"

namespace {

const QString kFixtures = QStringLiteral(ZR_FIXTURES);
const QString kZrtool = QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool");

// The shell line's own stdout (the status it echoes) and stderr. SIGPIPE and SIGXFSZ as a login shell
// has them: an ignored signal would be inherited and hide the fault.
struct ShellRun {
    QByteArray out, err;
};
ShellRun Shell(const QString& line, const QString& backups) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZRPROG_BACKUP_DIR", backups);
    env.insert("ZRTOOL", kZrtool);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] {
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    p.start("bash", {"-c", line});
    p.waitForFinished(60000);
    return {p.readAllStandardOutput(), p.readAllStandardError()};
}

// zrsim --count N with --save: the N device paths it prints.
class Sims {
public:
    Sims(int n, const QString& save, bool paced = false) {
        QStringList args{"--count", QString::number(n), "--image", kFixtures + "/three_channels.Pex", "--save", save};
        if (!paced) args << "--no-pace";
        process_.start(QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim"), args);
        while (paths_.size() < n && (process_.canReadLine() || process_.waitForReadyRead(5000)))
            while (process_.canReadLine()) paths_ << QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Sims() {
        if (process_.state() != QProcess::NotRunning) process_.kill(), process_.waitForFinished(5000);
    }
    QString ports() const { return "--port " + paths_.join(" --port "); }
    int count() const { return static_cast<int>(paths_.size()); }
    QString path(int i) const { return paths_[i]; }
    bool Terminate() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        return process_.waitForFinished(5000) && process_.exitCode() == 0;
    }

private:
    QProcess process_;
    QStringList paths_;
};

} // namespace

// A reader gone before the first word (`| true`), or after it (`| head -1`): every radio is written
// whole all the same, and zrtool exits 1, not of SIGPIPE. The last radio of each batch is written with
// nothing in the way, to show what a whole write leaves. Radio 1 of the batch carries the image's own serial
// number (it would take the image's alignment as it is) and is left out: every radio used keeps its own.
TEST(ZrtoolOutput, AClosedPipeIsAWriteErrorAndEveryRadioFinishes) {
    const QString in = kFixtures + "/default.Rox";
    struct Case {
        const char* what;
        int radios;
        const char* pipe;
        bool paced; // at line speed: the reader is gone long before the transfer ends
    } cases[] = {{"one radio, stdout and stderr into a closed pipe", 1, "2>&1 | true", false},
                 {"one radio, the reader stops after the first line", 1, "2>&1 | head -1 >/dev/null", true},
                 {"three radios, stdout into a closed pipe", 3, "2>/dev/null | true", false},
                 {"three radios, both into a closed pipe", 3, "2>&1 | true", false}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString backups = dir.filePath("bk");
        Sims sims(c.radios + 2, dir.filePath("radio-%n.Pex"), c.paced);
        ASSERT_EQ(sims.count(), c.radios + 2) << c.what;
        QString ports;
        for (int i = 1; i <= c.radios; ++i) ports += " --port " + sims.path(i);
        const ShellRun r = Shell(QStringLiteral("\"$ZRTOOL\" write --read-first%1 %2 %3; echo \"status ${PIPESTATUS[0]}\"")
                                     .arg(ports, in, c.pipe),
                                 backups);
        EXPECT_EQ(r.out.trimmed(), "status 1") << c.what << "\n" << r.err.toStdString();
        const ToolRun whole = Zrtool({"write", "--read-first", "--port", sims.path(c.radios + 1), in}, backups);
        EXPECT_EQ(whole.code, 0) << whole.err.toStdString();
        ASSERT_TRUE(sims.Terminate()) << c.what;
        const QByteArray reference = ReadAll(dir.filePath(QStringLiteral("radio-%1.Pex").arg(c.radios + 2))).mid(18);
        ASSERT_EQ(reference.size(), 512 - 18);
        for (int n = 2; n <= c.radios + 1; ++n)
            EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("radio-%1.Pex").arg(n))).mid(18), reference)
                << c.what << ", radio " << n;
    }
}

// A file-size limit on the trace: the write goes on to its end, the trace is said to be incomplete and
// the command fails, instead of dying of SIGXFSZ with the radio half written.
TEST(ZrtoolOutput, AFileSizeLimitCutsTheTraceNotTheWrite) {
    QTemporaryDir dir;
    const QString backups = dir.filePath("bk"), trace = dir.filePath("cable.txt");
    Sims sims(3, dir.filePath("radio-%n.Pex")); // radio 1 has the image's serial number: not used
    ASSERT_EQ(sims.count(), 3);
    const QString in = kFixtures + "/default.Rox";
    const ShellRun r = Shell(QStringLiteral("ulimit -f 4; \"$ZRTOOL\" --trace %1 write --port %2 %3; echo \"status $?\"")
                                 .arg(trace, sims.path(1), in),
                             backups);
    EXPECT_EQ(r.out.trimmed(), "status 1") << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("zrtool: write OK, but the trace " + trace.toUtf8() + " is incomplete: "))
        << r.err.toStdString();
    EXPECT_LE(QFile(trace).size(), 4096);
    EXPECT_EQ(Zrtool({"write", "--port", sims.path(2), in}, backups).code, 0);
    ASSERT_TRUE(sims.Terminate());
    EXPECT_EQ(ReadAll(dir.filePath("radio-2.Pex")).mid(18), ReadAll(dir.filePath("radio-3.Pex")).mid(18));
}

// Under a file-size limit every write that fails names the limit, and none ends the program: the port's
// lock file (which the port library reports as "in use"), the automatic backup, OUT.
TEST(ZrtoolOutput, AFileSizeLimitIsNamedWhereverAWriteFails) {
    QTemporaryDir dir;
    const QString backups = dir.filePath("bk");
    Sims sims(2, dir.filePath("radio-%n.Pex"));
    ASSERT_EQ(sims.count(), 2);
    const QString out = dir.filePath("out.Rox");
    const ShellRun none = Shell(QStringLiteral("ulimit -f 0; \"$ZRTOOL\" read --port %1 %2; echo \"status $?\"")
                                    .arg(sims.path(1), out), backups);
    EXPECT_EQ(none.out.trimmed(), "status 1") << none.err.toStdString();
    EXPECT_TRUE(none.err.contains("cannot be written: File too large; the radio is unchanged")) << none.err.toStdString();
    EXPECT_FALSE(none.err.contains("in use")) << none.err.toStdString();
    const ShellRun small = Shell(QStringLiteral("ulimit -f 1; \"$ZRTOOL\" read --port %1 %2; echo \"status $?\"")
                                     .arg(sims.path(1), out), backups);
    EXPECT_EQ(small.out.trimmed(), "status 1") << small.err.toStdString();
    EXPECT_TRUE(small.err.contains("warning: no automatic backup: File too large")) << small.err.toStdString();
    EXPECT_TRUE(small.err.contains("was not written: File too large")) << small.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// Descriptors 0, 1 and 2 closed in every combination, two radios written at once (after --read-first,
// which says where each radio's image is kept on stderr): nothing the program opens may take a closed
// descriptor's number (the signal watch's socket pair took 1 and 2 and read zrtool's own lines back as a
// signal). Every radio is written whole; the status is 0 while stdout and stderr are there, else 1 (the
// lines could not be written).
TEST(ZrtoolOutput, ClosedStandardStreamsNeverStopAWrite) {
    const QString in = kFixtures + "/default.Rox";
    QTemporaryDir dir;
    const QString backups = dir.filePath("bk");
    const int combinations = 8, radios = 1 + 2 * combinations + 1; // radio 1 bears the image's serial number
    Sims sims(radios, dir.filePath("radio-%n.Pex"));
    ASSERT_EQ(sims.count(), radios);
    for (int closed = 0; closed < combinations; ++closed) {
        const bool in0 = closed & 1, out1 = closed & 2, err2 = closed & 4;
        const QString redirections = QString(in0 ? " <&-" : "") + (out1 ? " >&-" : "") + (err2 ? " 2>&-" : "");
        // What zrtool still says goes to files the shell keeps open.
        const QString line = QStringLiteral("\"$ZRTOOL\" write --read-first --port %1 --port %2 %3%4 %5 %6; echo \"status $?\"")
                                 .arg(sims.path(1 + 2 * closed), sims.path(2 + 2 * closed), in, redirections,
                                      out1 ? "" : QString(">%1").arg(dir.filePath("out.txt")),
                                      err2 ? "" : QString("2>%1").arg(dir.filePath("err.txt")));
        const ShellRun r = Shell(line, backups);
        const QString what = "closed:" + redirections;
        const QByteArray err = ReadAll(dir.filePath("err.txt")), out = ReadAll(dir.filePath("out.txt"));
        EXPECT_EQ(r.out.trimmed(), out1 || err2 ? "status 1" : "status 0") << what.toStdString() << "\n" << err.toStdString();
        if (!err2) {
            EXPECT_FALSE(err.contains("stopped")) << what.toStdString() << "\n" << err.toStdString();
            EXPECT_EQ(err.contains("cannot write to stdout"), out1) << what.toStdString() << "\n" << err.toStdString();
        }
        if (!out1) EXPECT_EQ(out.count("write OK"), 2) << what.toStdString() << "\n" << out.toStdString();
        QFile::remove(dir.filePath("err.txt"));
        QFile::remove(dir.filePath("out.txt"));
    }
    const ToolRun whole = Zrtool({"write", "--port", sims.path(radios - 1), in}, backups);
    EXPECT_EQ(whole.code, 0) << whole.err.toStdString();
    ASSERT_TRUE(sims.Terminate());
    const QByteArray reference = ReadAll(dir.filePath(QStringLiteral("radio-%1.Pex").arg(radios))).mid(18);
    ASSERT_EQ(reference.size(), 512 - 18);
    for (int n = 2; n < radios; ++n)
        EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("radio-%1.Pex").arg(n))).mid(18), reference) << "radio " << n;
}

// read and its trace take file names as given (bytes that are not UTF-8, a line break) and say them
// escaped: the success line cannot be forged by a name.
TEST(ZrtoolOutput, ReadAndItsTraceTakeNamesAsGiven) {
    QTemporaryDir dir;
    Sims sims(2, dir.filePath("radio-%n.Pex"));
    ASSERT_EQ(sims.count(), 2);
    const ShellRun r = Shell(QStringLiteral("cd %1 && \"$ZRTOOL\" --trace $'cable\\xff.txt' read --no-backup --port %2 "
                                            "$'r\\xff\\nread OK: x.Rox'; echo \"status $?\"")
                                 .arg(dir.path(), sims.path(0)),
                             dir.filePath("bk"));
    EXPECT_EQ(r.out, "read OK: \"r\\xFF\\nread OK: x.Rox\"\nstatus 0\n") << r.err.toStdString();
    struct stat st {};
    EXPECT_EQ(::stat((dir.path().toStdString() + "/r\xff\nread OK: x.Rox").c_str(), &st), 0);
    EXPECT_EQ(::stat((dir.path().toStdString() + "/cable\xff.txt").c_str(), &st), 0);
    ::unlink((dir.path().toStdString() + "/r\xff\nread OK: x.Rox").c_str());
    ::unlink((dir.path().toStdString() + "/cable\xff.txt").c_str());
}
