// zrsim started as a child process, as a user starts it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <signal.h>

class SimProcess {
public:
    explicit SimProcess(const QStringList& args) {
        process_.start(QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim"), args);
        if (process_.waitForReadyRead(5000)) path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~SimProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QString path() const { return path_; }
    // SIGTERM, as a service manager or Ctrl-C would; the exit code, or -1 when it did not end cleanly.
    int Terminate() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(5000) || process_.exitStatus() != QProcess::NormalExit) return -1;
        return process_.exitCode();
    }
    QByteArray errors() { return process_.readAllStandardError(); }

private:
    QProcess process_;
    QString path_;
};

// zrsim --count N: the N device paths it prints.
class SimBatch {
public:
    explicit SimBatch(const QStringList& args) {
        process_.start(QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim"), args);
        const int n = args.contains("--count") ? args[args.indexOf("--count") + 1].toInt() : 1;
        while (paths_.size() < n && (process_.canReadLine() || process_.waitForReadyRead(5000)))
            while (process_.canReadLine()) paths_ << QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~SimBatch() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    const QStringList& paths() const { return paths_; }
    int Terminate() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(5000) || process_.exitStatus() != QProcess::NormalExit) return -1;
        return process_.exitCode();
    }

private:
    QProcess process_;
    QStringList paths_;
};
