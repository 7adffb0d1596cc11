// zrtool never dies of its own output: a reader that closed the pipe or a file-size limit is a write
// error; every radio finishes as it would have, and the exit status says what happened. Run through a
// real shell, as a user's pipeline runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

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
