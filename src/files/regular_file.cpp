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

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before opening: opening a device or a FIFO can already block or act on it.
    if (::stat(name.constData(), &st) != 0) return {std::nullopt, SystemError(errno)};
    if (!S_ISREG(st.st_mode)) return {std::nullopt, NotAFile(st.st_mode)};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, SystemError(errno)};
    FileRead out;
    // The name may have been swapped between the look and the open; what counts is what was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.error = NotAFile(st.st_mode);
    } else if (st.st_size > maxBytes) {
        out.size = st.st_size;
        out.error = QStringLiteral("%1 bytes, more than it can be (at most %2)").arg(qint64(st.st_size)).arg(maxBytes);
    } else {
        QByteArray data;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.error = SystemError(errno);
                break;
            }
            if (n == 0) {
                out.content = data;
                break;
            }
            data.append(buffer, n);
            if (data.size() > maxBytes) { // grew while being read
                out.size = data.size();
                out.error = QStringLiteral("more than it can be (at most %1 bytes)").arg(maxBytes);
                break;
            }
        }
    }
    ::close(fd);
    return out;
}

QString SaveTargetProblem(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) return S_ISREG(st.st_mode) ? QString() : NotAFile(st.st_mode);
    const int why = errno;
    if (why != ENOENT) return SystemError(why);
    // Nothing there, or a link to nothing: a save would put a file where the link was.
    if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return QStringLiteral("a symbolic link to a file that does not exist");
    return {};
}

} // namespace zr
