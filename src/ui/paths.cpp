/*
 * Resolves the program's file locations and two settings. The backup folder and counter file can
 * be overridden by environment variables and otherwise fall back to fixed per-platform places. The
 * update page and developer PIN come from QSettings with built-in defaults.
 */
#include "ui/paths.h"

#include <QDir>
#include <QSettings>
#include <QtGlobal>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zr {

QString BackupFolder() {
    const QString over = qEnvironmentVariable("ZRPROG_BACKUP_DIR");
    // cleanPath removes doubled and trailing slashes, so "/tmp//zr/" becomes "/tmp/zr".
    if (!over.isEmpty()) return QDir::cleanPath(over);
#ifdef Q_OS_WIN
    return QStringLiteral("D:/ZR18");
#else
    return QDir::homePath() + QStringLiteral("/ZR18");
#endif
}

QString CounterFilePath() {
    const QString over = qEnvironmentVariable("ZRPROG_COUNTER_FILE");
    if (!over.isEmpty()) return over;
#ifdef Q_OS_WIN
    wchar_t dir[MAX_PATH] = {};
    GetWindowsDirectoryW(dir, MAX_PATH);
    return QString::fromWCharArray(dir) + QStringLiteral("/System32/ErrDvpwd18.dat");
#else
    return QStringLiteral("/var/lib/zrprog/ErrDvpwd18.dat");
#endif
}

QString UpdatePageUrl() {
    // Read on every call, so a changed setting takes effect without a restart; the default applies
    // only while the key is absent.
    return QSettings().value(QStringLiteral("update/url"), QString::fromLatin1(kDefaultUpdateUrl)).toString();
}

QString DeveloperPin() {
    return QSettings()
        .value(QStringLiteral("service/developerPin"), QString::fromLatin1(kDefaultDeveloperPin))
        .toString();
}

} // namespace zr
