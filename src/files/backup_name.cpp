/*
 * Formats a LocalTime as a backup name, leaving the hour unpadded so 9 gives "9".
 */
#include "files/backup_name.h"

#include <cstdio>

namespace zr {

std::string BackupTimeStamp(const LocalTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d(%d.%02d.%02d)", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::string BackupFileName(const LocalTime& t) { return BackupTimeStamp(t) + ".rox"; }

} // namespace zr
