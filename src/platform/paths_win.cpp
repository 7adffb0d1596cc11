// Where the program keeps things on Windows: the radio's own D:\ZR18 when it can be, ProgramData.
#include "platform/paths.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>
#include <windows.h>

namespace zr {

QString BackupFolder() {
    const QString over = qEnvironmentVariable("ZRPROG_BACKUP_DIR");
    if (!over.isEmpty()) return QDir::cleanPath(over);
    // The radio's own folder when drive D: is a disk it can be made on (many PCs have none, or a DVD
    // drive there); else the user's documents folder, so every read still leaves a backup.
    static const QString folder = [] {
        const QString usual = QStringLiteral("D:/ZR18");
        const UINT drive = GetDriveTypeW(L"D:\\");
        if (QDir(usual).exists() || drive == DRIVE_FIXED || drive == DRIVE_REMOVABLE) return usual;
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/ZR18");
    }();
    return folder;
}

QString BackupFolderNote(bool chinese) {
    static bool said = false;
    const QString folder = BackupFolder();
    if (said || !qEnvironmentVariable("ZRPROG_BACKUP_DIR").isEmpty() || folder == QLatin1String("D:/ZR18")) return {};
    said = true;
    const QString shown = QDir::toNativeSeparators(folder);
    return chinese ? QStringLiteral("此电脑没有 D 盘，自动备份保存在 %1。").arg(shown)
                   : QStringLiteral("This PC has no drive D: for backups; automatic backups are kept in %1.").arg(shown);
}

QString CounterFilePath() {
    const QString over = qEnvironmentVariable("ZRPROG_COUNTER_FILE");
    if (!over.isEmpty()) return over;
    // One per-machine folder a normal user may write (System32 needs administrator rights). The
    // installer makes it; a program run from the zip makes it itself, which ProgramData allows.
    QString data = qEnvironmentVariable("ProgramData");
    if (data.isEmpty()) data = QStringLiteral("C:/ProgramData");
    const QString folder = QDir::fromNativeSeparators(data) + QStringLiteral("/zrprog");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/ErrDvpwd18.dat");
}

} // namespace zr
