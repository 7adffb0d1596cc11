// The archives ("*.rox", any case) of a backup folder, newest first. A missing folder lists nothing.
#pragma once

#include <QString>
#include <vector>

#include "files/backup_archives.h"

namespace zr {

std::vector<BackupArchive> ListBackupArchives(const QString& folder);

} // namespace zr
