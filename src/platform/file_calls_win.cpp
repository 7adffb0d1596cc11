// Windows takes a file's name as UTF-16 (the narrow calls would go through the ANSI code page, which
// cannot hold most names) and must be told binary.
#include "platform/file_calls.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

namespace zr::file_calls {

namespace {
std::wstring Native(const QString& path) { return path.toStdWString(); }

int Took(int result, const struct _stat64& from, FileStatus* st) {
    if (result == 0) *st = {unsigned(from.st_mode), qint64(from.st_size)};
    return result;
}

// The errno nearest to a Windows error, so every failure is worded from one table.
int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_INVALID_NAME: return EINVAL;
    default: return EIO;
    }
}
} // namespace

int StatPath(const QString& path, FileStatus* st) {
    struct _stat64 raw {};
    return Took(::_wstat64(Native(path).c_str(), &raw), raw, st);
}

int StatOpen(int fd, FileStatus* st) {
    struct _stat64 raw {};
    return Took(::_fstat64(fd, &raw), raw, st);
}

int OpenForReading(const QString& path) {
    return ::_wopen(Native(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

qint64 ReadSome(int fd, char* buffer, unsigned size) { return ::_read(fd, buffer, size); }

int CloseFile(int fd) { return ::_close(fd); }

bool IsSymbolicLink(const QString&) { return false; }

bool SyncToDisk(int fd) { return ::_commit(fd) == 0; }

bool Exists(const QString& path) { return ::GetFileAttributesW(Native(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

int CreateNewFile(const QString& path) {
    return ::_wopen(Native(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

int OpenForWriting(const QString& path, bool append) {
    return ::_wopen(Native(path).c_str(),
                    _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT | (append ? _O_APPEND : _O_TRUNC),
                    _S_IREAD | _S_IWRITE);
}

qint64 WriteSome(int fd, const char* data, qint64 size) { return ::_write(fd, data, unsigned(size)); }

void CopyPermissions(int, const QString&) {}

int RemoveFile(const QString& path) { return ::_wunlink(Native(path).c_str()); }

int RenameOver(const QString& from, const QString& to) {
    if (::MoveFileExW(Native(from).c_str(), Native(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    errno = ErrnoOf(::GetLastError());
    return -1;
}

QString LinkTarget(const QString& path) { return path; }

bool IsFolder(const QString& path) {
    const DWORD a = ::GetFileAttributesW(Native(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Qt's own call uses the wide API here and knows drives and UNC names.
bool MakeFolders(const QString& path) { return QDir().mkpath(path); }

} // namespace zr::file_calls
