#include "files/regular_file.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zr {

namespace {

// The few file calls this needs, by the system's own names for them. Windows takes the name as UTF-16
// and must be told binary: its text mode turns CR LF into LF and stops reading at byte 0x1A.
#ifdef _WIN32
using FileStatus = struct _stat64;
std::wstring Native(const QString& path) { return path.toStdWString(); }
int StatPath(const std::wstring& name, FileStatus* st) { return ::_wstat64(name.c_str(), st); }
int StatOpen(int fd, FileStatus* st) { return ::_fstat64(fd, st); }
int OpenForReading(const std::wstring& name) { return ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT); }
int ReadSome(int fd, char* buffer, unsigned size) { return ::_read(fd, buffer, size); }
int CloseFile(int fd) { return ::_close(fd); }
#ifndef S_ISFIFO
#define S_ISFIFO(m) (((m) & S_IFMT) == _S_IFIFO)
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(m) false
#endif
#ifndef S_ISBLK
#define S_ISBLK(m) false
#endif
#else
using FileStatus = struct stat;
QByteArray Native(const QString& path) { return QFile::encodeName(path); }
int StatPath(const QByteArray& name, FileStatus* st) { return ::stat(name.constData(), st); }
int StatOpen(int fd, FileStatus* st) { return ::fstat(fd, st); }
int OpenForReading(const QByteArray& name) { return ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }
ssize_t ReadSome(int fd, char* buffer, size_t size) { return ::read(fd, buffer, size); }
int CloseFile(int fd) { return ::close(fd); }
#endif

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString NotAFile(unsigned mode) { return KindOfSpecialFile(mode) + QStringLiteral(", not a regular file"); }

} // namespace

QString KindOfSpecialFile(unsigned mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a directory");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

Result<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, qint64* tooLarge) {
    const auto name = Native(path);
    FileStatus st {};
    // Looked at before opening: opening a device or a FIFO can already block or act on it.
    if (StatPath(name, &st) != 0) return Fail(SystemError(errno));
    if (!S_ISREG(st.st_mode)) return Fail(NotAFile(st.st_mode));
    const int fd = OpenForReading(name);
    if (fd < 0) return Fail(SystemError(errno));
    const auto refuse = [&](QString why, qint64 size = 0) -> Result<QByteArray> {
        CloseFile(fd);
        if (size > 0 && tooLarge) *tooLarge = size;
        return Fail(why);
    };
    // The name may have been swapped between the look and the open; what counts is what was opened.
    if (StatOpen(fd, &st) != 0) return refuse(SystemError(errno));
    if (!S_ISREG(st.st_mode)) return refuse(NotAFile(st.st_mode));
    if (st.st_size > maxBytes)
        return refuse(QStringLiteral("%1 bytes, more than it can be (at most %2)").arg(qint64(st.st_size)).arg(maxBytes),
                      st.st_size);
    QByteArray data;
    char buffer[16384];
    for (;;) {
        const auto n = ReadSome(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(SystemError(errno));
        if (n == 0) break;
        data.append(buffer, n);
        if (data.size() > maxBytes) // grew while being read
            return refuse(QStringLiteral("more than it can be (at most %1 bytes)").arg(maxBytes), data.size());
    }
    CloseFile(fd);
    return data;
}

Result<void> CheckSaveTarget(const QString& path) {
    const auto name = Native(path);
    FileStatus st {};
    if (StatPath(name, &st) == 0) {
        if (S_ISREG(st.st_mode)) return Ok();
        return Fail(NotAFile(st.st_mode));
    }
    const int why = errno;
    if (why != ENOENT) return Fail(SystemError(why));
#ifndef _WIN32
    // Nothing there, or a link to nothing: a save would put a file where the link was.
    if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return Fail("a symbolic link to a file that does not exist");
#endif
    return Ok();
}

} // namespace zr
