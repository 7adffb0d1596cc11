// The automatic backup after every successful read: the image as a Rox archive named by the moment of
// the read, in the backup folder; the folder's explanation file is written only when the folder is made.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "files/backup_name.h"
#include "ui/result_text.h"

namespace zr {

// The local time of a moment as the backup names take it.
LocalTime LocalTimeOf(const QDateTime& moment);

class AutoBackupWriter {
public:
    using Clock = std::function<QDateTime()>;
    // An empty folder means zr::BackupFolder(); no clock means the local time now.
    explicit AutoBackupWriter(QString folder = {}, Clock clock = {});

    // Writes the archive for an image just read. It never replaces a file: a name already taken (another
    // read of that second, by this process or another, of this radio or another) gives "...-2.rox",
    // "...-3.rox". Nothing is written for an invalid image. The archive written, or why not (the window
    // ignores it, zrtool warns).
    Result<QString> write(const QString& image) const;

    QString folder() const { return folder_; }

private:
    QString folder_;
    Clock clock_;
};

} // namespace zr
