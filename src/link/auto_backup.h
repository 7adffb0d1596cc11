// The automatic backup after every successful read: the image as a Rox archive named by the moment of
// the read, in the backup folder; the folder's explanation file is written only when the folder is made.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "files/backup_name.h"

namespace zr {

// The local time of a moment as the backup names take it.
LocalTime LocalTimeOf(const QDateTime& moment);

struct BackupResult {
    bool ok = false;
    QString path;  // the archive written (or that failed)
    QString error; // why not; the window ignores it, zrtool warns
};

class AutoBackupWriter {
public:
    using Clock = std::function<QDateTime()>;
    // An empty folder means zr::BackupFolder(); no clock means the local time now.
    explicit AutoBackupWriter(QString folder = {}, Clock clock = {});

    // Writes the archive for an image just read, replacing one of the same name and radio (two reads of
    // one radio in one second leave the second); another radio's archive of that second is kept and this
    // one named "...-2.rox". Nothing is written for an invalid image.
    BackupResult write(const QString& image) const;

    QString folder() const { return folder_; }

private:
    QString folder_;
    Clock clock_;
};

} // namespace zr
