// The archives of the backup folder as the recovery window lists them: newest first, each with the
// moment of its read, taken from its name ("2026-12-04(9.05.07).rox").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/backup_name.h"
#include "image/tones.h"

namespace zr {

// The moment an automatic backup's name stands for ("-2" before the ending: another radio read in the
// same second); nullopt for any other name (a file the user put
// there, or a name that is not a real date and time).
std::optional<LocalTime> TimeOfBackupName(std::string_view fileName);

struct BackupArchive {
    std::string name; // file name only
    LocalTime time;   // from the name, else the file's own modification time
};

// Newest first; equal times by name, so the order never depends on the folder listing.
void SortNewestFirst(std::vector<BackupArchive>& archives);

// "2026年12月04日 09:05:07" in Chinese, "2026-12-04 09:05:07" in English.
std::string ReadableBackupTime(const LocalTime& t, Language lang = Language::Chinese);



// A backup this run wrote: where, and the image in it.
struct RunBackup {
    std::string path;
    std::string image;
};
// The newest of this run's backups (given oldest first) that is of the radio whose bytes 0-95 are
// radioHead, as it answered before a write touched it: the same identity block (bytes 0-15) and the same
// alignment section (bytes 18-63, its calibration, which tells two radios of one serial number apart).
// Empty when none is: an older backup, or one that matches by serial number only, is never named.
std::string BackupOfThisRadio(const std::vector<RunBackup>& madeThisRun, std::string_view radioHead);

} // namespace zr
