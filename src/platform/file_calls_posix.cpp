#include "platform/file_calls.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::file_calls {

namespace {
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

int Took(int result, const struct stat& from, FileStatus* st) {
    if (result == 0) *st = {unsigned(from.st_mode), qint64(from.st_size)};
    return result;
}
} // namespace

int StatPath(const QString& path, FileStatus* st) {
    struct stat raw {};
    return Took(::stat(Native(path).constData(), &raw), raw, st);
}

int StatOpen(int fd, FileStatus* st) {
    struct stat raw {};
    return Took(::fstat(fd, &raw), raw, st);
}

int OpenForReading(const QString& path) {
    return ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

qint64 ReadSome(int fd, char* buffer, unsigned size) { return ::read(fd, buffer, size); }

int CloseFile(int fd) { return ::close(fd); }

bool IsSymbolicLink(const QString& path) {
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool SyncToDisk(int fd) { return ::fsync(fd) == 0; }

} // namespace zr::file_calls
