#include "link/auto_backup.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "files/backup_name.h"
#include "files/image_file.h"
#include "files/image_file_io.h"
#include "files/regular_file.h"
#include "files/backup_archives.h"
#include "ui/paths.h"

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
    QString path;
    // A second read of the same radio within the second replaces its archive; another radio read in
    // the same second (several cables at once) gets a name of its own, "...(9.05.07)-2.rox".
    const std::string serial = SerialDigitsOf(image.toStdString());
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? stamp + ".rox" : stamp + "-" + std::to_string(n) + ".rox";
        path = QDir(folder_).filePath(QString::fromStdString(name));
        if (!QFileInfo::exists(path) || n >= 999) break;
        const auto there = LoadImageFile(path);
        // Only another radio's archive is kept; anything else there is dealt with as before.
        if (!there || BackupOfSerial(*there, serial)) break;
    }
    QDir dir(folder_);
    if (!dir.exists()) {
        if (!QDir().mkpath(folder_)) return Fail(QStringLiteral("cannot create the folder ") + folder_);
        // Only a new folder gets the explanation; a missing one in an old folder stays missing. Its
        // failure does not keep the archive from being written, so it is not reported.
        const QByteArray text = QByteArray(kBackupExplanationText) + "\r\n";
        static_cast<void>(SaveBytes(dir.filePath(QString::fromUtf8(kBackupExplanationFile)), text));
    }
    const QByteArray bytes(reinterpret_cast<const char*>(content->data()), static_cast<qsizetype>(content->size()));
    if (auto saved = SaveBytes(path, bytes); !saved) return Fail(saved.error());
    return path;
}

} // namespace zr
