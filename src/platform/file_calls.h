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

// Whether the name reaches anything, or is a link (even one to nothing).
bool Exists(const QString& path);
// A new file, never one that is already there (the save's temporary); binary, not handed to children.
int CreateNewFile(const QString& path);
// Opened for writing, made when missing, emptied or appended to (the trace).
int OpenForWriting(const QString& path, bool append);
qint64 WriteSome(int fd, const char* data, qint64 size);
// The open file gets the permissions the file at `path` has (Windows: nothing to copy).
void CopyPermissions(int fd, const QString& path);
int RemoveFile(const QString& path);
// `from` renamed over `to` in one step, replacing it.
int RenameOver(const QString& from, const QString& to);
// Where a link at the end of the name leads, followed to its end; the name itself when it is no link.
QString LinkTarget(const QString& path);
// Whether the name reaches a folder; making one, with the folders above it.
bool IsFolder(const QString& path);
bool MakeFolders(const QString& path);

} // namespace zr::file_calls
