// The few file calls the regular-file rules (regular_file.cpp) and the atomic save make, by the system's
// own names for them; one file per platform: file_calls_posix.cpp, file_calls_win.cpp. Each fails as the
// system's call does: -1, with the reason in errno.
#pragma once

#include <QString>
#include <QtGlobal>

namespace zr::file_calls {

// What a look at a file tells: its mode (type and permissions) and its size.
struct FileStatus {
    unsigned mode = 0;
    qint64 size = 0;
};

// A look at what the name reaches, links followed.
int StatPath(const QString& path, FileStatus* st);
int StatOpen(int fd, FileStatus* st);
// Opened for reading, never blocking on a FIFO or a device, never becoming a controlling terminal, not
// handed to child programs; binary on Windows, whose text mode turns CR LF into LF and stops at 0x1A.
int OpenForReading(const QString& path);
qint64 ReadSome(int fd, char* buffer, unsigned size);
int CloseFile(int fd);
// Whether the name itself is a symbolic link, whatever it reaches (Windows: never asked, false).
bool IsSymbolicLink(const QString& path);
// What was written to the open file is on the disk, before the file is renamed over an old one.
bool SyncToDisk(int fd);

} // namespace zr::file_calls
