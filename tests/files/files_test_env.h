// Keeps window tests away from the user's settings, counter file and backup folder.
#pragma once

#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

// Each instance sends user-scope settings, in native and INI format, and the counter file and
// backup folder variables into its own temporary folder, which is deleted with the instance.
class FilesTestEnv {
public:
    FilesTestEnv() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path() + "/settings");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path() + "/settings");
        qputenv("ZRPROG_COUNTER_FILE", (dir_.path() + "/ErrDvpwd18.dat").toLocal8Bit());
        qputenv("ZRPROG_BACKUP_DIR", (dir_.path() + "/backup").toLocal8Bit());
    }
    QString path() const { return dir_.path(); }
    QString backupFolder() const { return dir_.path() + "/backup"; }

private:
    QTemporaryDir dir_;
};
