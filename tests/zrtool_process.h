// zrtool started as a child process, as a script starts it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ToolRun {
    int code; // the exit code, or -1 when zrtool did not end on its own
    QByteArray out, err;
};

// backupDir, when given, becomes ZRPROG_BACKUP_DIR, so a read never writes into the user's backup folder.
inline ToolRun Zrtool(const QStringList& args, const QString& backupDir = {}) {
    QProcess p;
    if (!backupDir.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZRPROG_BACKUP_DIR"), backupDir);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The whole file, or nothing when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
