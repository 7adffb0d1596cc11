#include "platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/file_calls.h"

// Windows' C library names only some of the kinds of file.
#ifndef S_ISFIFO
#define S_ISFIFO(m) (((m) & S_IFMT) == _S_IFIFO)
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(m) false
#endif
#ifndef S_ISBLK
#define S_ISBLK(m) false
#endif

namespace zr {

namespace {

using namespace file_calls;

QString SystemError(int error) { return SystemErrorText(error); }

QString NotAFile(unsigned mode) { return KindOfSpecialFile(mode) + QStringLiteral(", not a regular file"); }

} // namespace

QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString KindOfSpecialFile(unsigned mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a directory");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

Result<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, qint64* tooLarge) {
    FileStatus st {};
    // Looked at before opening: opening a device or a FIFO can already block or act on it.
    if (StatPath(path, &st) != 0) return Fail(SystemError(errno));
    if (!S_ISREG(st.mode)) return Fail(NotAFile(st.mode));
    const int fd = OpenForReading(path);
    if (fd < 0) return Fail(SystemError(errno));
    const auto refuse = [&](QString why, qint64 size = 0) -> Result<QByteArray> {
        CloseFile(fd);
        if (size > 0 && tooLarge) *tooLarge = size;
        return Fail(why);
    };
    // The name may have been swapped between the look and the open; what counts is what was opened.
    if (StatOpen(fd, &st) != 0) return refuse(SystemError(errno));
    if (!S_ISREG(st.mode)) return refuse(NotAFile(st.mode));
    if (st.size > maxBytes)
        return refuse(QStringLiteral("%1 bytes, more than it can be (at most %2)").arg(qint64(st.size)).arg(maxBytes),
                      st.size);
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
    FileStatus st {};
    if (StatPath(path, &st) == 0) {
        if (S_ISREG(st.mode)) return Ok();
        return Fail(NotAFile(st.mode));
    }
    const int why = errno;
    if (why != ENOENT) return Fail(SystemError(why));
    // Nothing there, or a link to nothing: a save would put a file where the link was.
    if (IsSymbolicLink(path)) return Fail("a symbolic link to a file that does not exist");
    return Ok();
}

} // namespace zr
