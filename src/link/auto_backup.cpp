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
QString SaveBytes(const QString& path, const QByteArray& bytes) {
    if (QString problem = SaveTargetProblem(path); !problem.isEmpty()) return problem;
    // Unbuffered, so a short write (a full disk) is seen here and the old file is kept.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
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

BackupResult AutoBackupWriter::write(const QString& image) const {
    BackupResult result;
    const std::string stamp = BackupTimeStamp(LocalTimeOf(clock_()));
    const auto content = FileBytesForImage(ImageFileFormat::Rox, image.toStdString());
    if (!content) {
        result.path = QDir(folder_).filePath(QString::fromStdString(stamp + ".rox"));
        result.error = QStringLiteral("the image is not valid; no backup written");
        return result;
    }
    // A second read of the same radio within the second replaces its archive; another radio read in
    // the same second (several cables at once) gets a name of its own, "...(9.05.07)-2.rox".
    const std::string serial = SerialDigitsOf(image.toStdString());
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? stamp + ".rox" : stamp + "-" + std::to_string(n) + ".rox";
        result.path = QDir(folder_).filePath(QString::fromStdString(name));
        if (!QFileInfo::exists(result.path) || n >= 999) break;
        const ImageLoad there = LoadImageFile(result.path);
        // Only another radio's archive is kept; anything else there is dealt with as before.
        if (!there.image || BackupOfSerial(*there.image, serial)) break;
    }
    QDir dir(folder_);
    if (!dir.exists()) {
        if (!QDir().mkpath(folder_)) {
            result.error = QStringLiteral("cannot create the folder ") + folder_;
            return result;
        }
        // Only a new folder gets the explanation; a missing one in an old folder stays missing. Its
        // failure does not keep the archive from being written.
        const QByteArray text = QByteArray(kBackupExplanationText) + "\r\n";
        result.error = SaveBytes(dir.filePath(QString::fromUtf8(kBackupExplanationFile)), text);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(content->data()), static_cast<qsizetype>(content->size()));
    if (QString e = SaveBytes(result.path, bytes); !e.isEmpty()) {
        result.error = e;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace zr
