#include "files/regular_file.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {

namespace {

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
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before opening: opening a device or a FIFO can already block or act on it.
    if (::stat(name.constData(), &st) != 0) return Fail(SystemError(errno));
    if (!S_ISREG(st.st_mode)) return Fail(NotAFile(st.st_mode));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(SystemError(errno));
    const auto refuse = [&](QString why, qint64 size = 0) -> Result<QByteArray> {
        ::close(fd);
        if (size > 0 && tooLarge) *tooLarge = size;
        return Fail(why);
    };
    // The name may have been swapped between the look and the open; what counts is what was opened.
    if (::fstat(fd, &st) != 0) return refuse(SystemError(errno));
    if (!S_ISREG(st.st_mode)) return refuse(NotAFile(st.st_mode));
    if (st.st_size > maxBytes)
        return refuse(QStringLiteral("%1 bytes, more than it can be (at most %2)").arg(qint64(st.st_size)).arg(maxBytes),
                      st.st_size);
    QByteArray data;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(SystemError(errno));
        if (n == 0) break;
        data.append(buffer, n);
        if (data.size() > maxBytes) // grew while being read
            return refuse(QStringLiteral("more than it can be (at most %1 bytes)").arg(maxBytes), data.size());
    }
    ::close(fd);
    return data;
}

Result<void> CheckSaveTarget(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISREG(st.st_mode)) return Ok();
        return Fail(NotAFile(st.st_mode));
    }
    const int why = errno;
    if (why != ENOENT) return Fail(SystemError(why));
    // Nothing there, or a link to nothing: a save would put a file where the link was.
    if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return Fail("a symbolic link to a file that does not exist");
    return Ok();
}

} // namespace zr
