// Where the program keeps things on Linux: backups in the home folder, the counter file in /var/lib.
#include "platform/paths.h"

#include <QDir>
#include <QtGlobal>

namespace zr {

QString BackupFolder() {
    const QString over = qEnvironmentVariable("ZRPROG_BACKUP_DIR");
    if (!over.isEmpty()) return QDir::cleanPath(over);
    return QDir::homePath() + QStringLiteral("/ZR18");
}

QString BackupFolderNote(bool chinese) {
    Q_UNUSED(chinese);
    return {};
}

QString CounterFilePath() {
    const QString over = qEnvironmentVariable("ZRPROG_COUNTER_FILE");
    if (!over.isEmpty()) return over;
    return QStringLiteral("/var/lib/zrprog/ErrDvpwd18.dat");
}

} // namespace zr
