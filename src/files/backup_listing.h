// The archives ("*.rox", any case) of a backup folder, newest first. A missing folder lists nothing.
#pragma once

#include <QString>
#include <vector>

#include "files/backup_archives.h"

namespace zr {

std::vector<BackupArchive> ListBackupArchives(const QString& folder);

// The path of the newest archive in folder that holds the radio with these serial digits (the first 20
// digits of its identity block); empty when there is none.
QString NewestBackupOfSerial(const QString& folder, const std::string& serialDigits);

} // namespace zr
