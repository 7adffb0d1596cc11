// Where the program keeps things outside its own files, with the overrides tests use. Where the
// system puts them is in paths_posix.cpp and paths_win.cpp.
#pragma once

#include <QString>

namespace zr {

// Automatic read backups: ZRPROG_BACKUP_DIR, else on Windows "D:/ZR18" when drive D: is a disk, else
// ZR18 in the user's documents folder; elsewhere ~/ZR18. No trailing slash.
QString BackupFolder();
// Once per run, when the backups go elsewhere than the radio's usual D:\ZR18 (no disk D: on this PC):
// where they go, in the language asked for. Empty every other time and everywhere else.
QString BackupFolderNote(bool chinese);
// Service-flag counter file: ZRPROG_COUNTER_FILE, else %ProgramData%/zrprog on Windows, else
// /var/lib/zrprog.
QString CounterFilePath();
// Address of the software download page (setting "update/url").
QString UpdatePageUrl();
// Six digits of the developer password (setting "service/developerPin").
QString DeveloperPin();

constexpr const char* kDefaultUpdateUrl = "https://zrprog.example.com/download";
constexpr const char* kDefaultDeveloperPin = "181818";

} // namespace zr
