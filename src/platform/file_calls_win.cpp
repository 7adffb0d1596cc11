// Windows takes a file's name as UTF-16 and must be told binary.
#include "platform/file_calls.h"

#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>

namespace zr::file_calls {

namespace {
std::wstring Native(const QString& path) { return path.toStdWString(); }

int Took(int result, const struct _stat64& from, FileStatus* st) {
    if (result == 0) *st = {unsigned(from.st_mode), qint64(from.st_size)};
    return result;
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

} // namespace zr::file_calls
