#include "files/backup_listing.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "files/backup_archives.h"
#include "files/image_file_io.h"

namespace zr {

std::vector<BackupArchive> ListBackupArchives(const QString& folder) {
    std::vector<BackupArchive> out;
    // Name filters match without regard to case unless asked to, as the Windows list box did.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.rox")}, QDir::Files);
    for (const QFileInfo& f : files) {
        BackupArchive a;
        a.name = f.fileName().toStdString();
        if (auto t = TimeOfBackupName(a.name)) {
            a.time = *t;
        } else {
            // Copied in by hand: its own date is the best guess at when it was made.
            const QDateTime m = f.lastModified();
            a.time = {m.date().year(), m.date().month(), m.date().day(), m.time().hour(), m.time().minute(),
                      m.time().second()};
        }
        out.push_back(std::move(a));
    }
    SortNewestFirst(out);
    return out;
}

} // namespace zr
