// Only regular files are read or written: a FIFO would block the program, a device would be read
// forever or replaced by a save, a directory is not a file at all.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zr {

struct FileRead {
    std::optional<QByteArray> content; // the whole file
    QString error;                     // why not, for the user, without the file's name
    qint64 size = 0;                   // set when the file was refused for its size
};

// Reads a whole regular file (a link to one is fine) without ever blocking. Anything else is refused
// with what it is; a file larger than maxBytes is refused with its size, unread.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes);

// Empty when a save may go to path (a regular file, a link to one, or nothing there yet); else one
// line saying why not. A save replaces the file it names; it must never replace a device or a pipe.
QString SaveTargetProblem(const QString& path);

// "a directory", "a named pipe (FIFO)", ... for a file mode that is not a regular file.
QString KindOfSpecialFile(unsigned mode);

} // namespace zr
