/*
 * Carries out the shared file calls on POSIX systems. Each name is turned into its exact bytes by
 * NativeName before it reaches the system. Each call returns what the system call returns, so a
 * failure is -1 with errno left as the system set it. Stat results reach FileStatus only on
 * success; on failure the caller's struct is left untouched.
 */
#include "platform/file_calls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/native_names.h"

namespace zr::file_calls {

namespace {
QByteArray Native(const QString& path) { return NativeName(path); }

// Mode and size are copied only when the call returned 0; the result goes back unchanged, so the
// caller still sees -1 and errno.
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
    // lstat looks at the name itself and not at where it leads, so a link to nothing still counts
    // as a link.
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool SyncToDisk(int fd) { return ::fsync(fd) == 0; }

bool Exists(const QString& path) {
    struct stat st {};
    // lstat and not stat, so a link whose target is gone still counts as existing.
    return ::lstat(Native(path).constData(), &st) == 0;
}

int CreateNewFile(const QString& path) {
    // With O_CREAT, O_EXCL makes the open fail with EEXIST when anything is at the name, a link
    // included; 0666 is then narrowed by the umask.
    return ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}

int OpenForWriting(const QString& path, bool append) {
    return ::open(Native(path).constData(),
                  O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
}

qint64 WriteSome(int fd, const char* data, qint64 size) {
    for (;;) {
        const ssize_t n = ::write(fd, data, size_t(size));
        // A write cut short by a signal before writing anything is tried again; any other result,
        // a partial count included, goes back to the caller.
        if (n >= 0 || errno != EINTR) return n;
    }
}

void CopyPermissions(int fd, const QString& path) {
    struct stat st {};
    // Only the permission bits (07777: setuid, setgid, sticky and rwx) are taken; when the stat
    // fails, the file keeps the permissions it was created with.
    if (::stat(Native(path).constData(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
}

int RemoveFile(const QString& path) { return ::unlink(Native(path).constData()); }

int RenameOver(const QString& from, const QString& to) {
    return ::rename(Native(from).constData(), Native(to).constData());
}

QString LinkTarget(const QString& path) {
    if (!IsSymbolicLink(path)) return path;
    char resolved[PATH_MAX];
    // realpath resolves every link and relative part into an absolute name; when it fails, the
    // name is returned as given.
    if (::realpath(Native(path).constData(), resolved)) return NameFromNative(QByteArray(resolved));
    return path;
}

bool IsFolder(const QString& path) {
    struct stat st {};
    return ::stat(Native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const QString& path) {
    const QByteArray name = Native(path);
    // mkdir is called on each prefix that ends just before a '/', then on the whole name, so
    // "a/b/c" gives "a", "a/b", "a/b/c"; EEXIST is passed over, so folders already there are fine.
    for (qsizetype at = 1; at <= name.size(); ++at) {
        if (at < name.size() && name[at] != '/') continue;
        const QByteArray part = name.left(at);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) return false;
    }
    // A file of the same name also gives EEXIST, so the answer comes from checking that the whole
    // name now reaches a folder.
    return IsFolder(path);
}

} // namespace zr::file_calls
