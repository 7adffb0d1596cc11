#include "files/auto_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "files/backup_archives.h"
#include "files/backup_name.h"
#include "files/image_file.h"
#include "files/image_file_io.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace zr {

namespace {
Result<void> SaveBytes(const QString& path, const QByteArray& bytes) {
    if (auto target = CheckSaveTarget(path); !target) return target;
    // Unbuffered, so a short write (a full disk) is seen here and the old file is kept.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        return Fail(file.errorString());
    return Ok();
}
} // namespace

LocalTime LocalTimeOf(const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

AutoBackupWriter::AutoBackupWriter(QString folder, Clock clock)
    : folder_(folder.isEmpty() ? BackupFolder() : std::move(folder)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
}

Result<QString> AutoBackupWriter::write(const QString& image) const {
    const std::string stamp = BackupTimeStamp(LocalTimeOf(clock_()));
    const auto content = FileBytesForImage(ImageFileFormat::Rox, image.toStdString());
    if (!content) return Fail("the image is not valid; no backup written");
    QDir dir(folder_);
    if (!dir.exists()) {
        if (!QDir().mkpath(folder_)) return Fail(QStringLiteral("cannot create the folder ") + folder_);
        // Only a new folder gets the explanation; a missing one in an old folder stays missing. Its
        // failure does not keep the archive from being written, so it is not reported.
        const QByteArray text = QByteArray(kBackupExplanationText) + "\r\n" + kBackupExplanationEnglish + "\r\n";
        static_cast<void>(SaveBytes(dir.filePath(QString::fromUtf8(kBackupExplanationFile)), text));
    }
    const QByteArray bytes(reinterpret_cast<const char*>(content->data()), static_cast<qsizetype>(content->size()));
    // A backup is never replaced, by this process or another one, of this radio or another: the name is
    // taken by creating the file exclusively (O_EXCL), and a name already there gives "...(9.05.07)-2.rox".
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? stamp + ".rox" : stamp + "-" + std::to_string(n) + ".rox";
        const QString path = dir.filePath(QString::fromStdString(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            const QFileInfo there(path);
            if (there.exists() || there.isSymLink()) continue; // taken: try the next name
            return Fail(file.errorString());
        }
        // Unbuffered, so a short write (a full disk) is seen here; a half backup is not left behind.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString why = file.errorString();
            file.close();
            file.remove();
            return Fail(why);
        }
        file.close();
        return path;
    }
    return Fail(QStringLiteral("every name of this second is taken in ") + folder_);
}

} // namespace zr
