#include "files/auto_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "files/backup_archives.h"
#include "files/backup_name.h"
#include "files/image_file.h"
#include "files/image_file_io.h"
#include "platform/file_calls.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace zr {

namespace {
using namespace file_calls;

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
        const int fd = CreateNewFile(path);
        if (fd < 0) {
            const int why = errno;
            if (Exists(path)) continue; // taken: try the next name
            return Fail(SystemErrorText(why));
        }
        // Written to the end or not at all: a half backup is not left behind, and the reason is the
        // system's own (a full disk, a file-size limit, a read-only folder).
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 n = WriteSome(fd, bytes.constData() + done, bytes.size() - done);
            if (n <= 0) {
                const int why = n < 0 ? errno : ENOSPC;
                CloseFile(fd);
                RemoveFile(path);
                return Fail(SystemErrorText(why));
            }
            done += n;
        }
        if (CloseFile(fd) != 0) {
            const int why = errno;
            RemoveFile(path);
            return Fail(SystemErrorText(why));
        }
        return path;
    }
    return Fail(QStringLiteral("every name of this second is taken in ") + folder_);
}

} // namespace zr
