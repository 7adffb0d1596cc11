// Only regular files are read or written: a FIFO would block the program, a device would be read
// forever or replaced by a save, a directory is not a file at all.
#pragma once

#include <QByteArray>
#include <QString>

#include "ui/result_text.h"

namespace zr {

// The system's own words for an error number ("File too large").
QString SystemErrorText(int error);

// Reads a whole regular file (a link to one is fine) without ever blocking. Anything else is refused
// with what it is; a file larger than maxBytes is refused with its size, unread, and that size is put
// in *tooLarge for a caller that words the refusal itself. The reason does not name the file.
Result<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, qint64* tooLarge = nullptr);

// Whether a save may go to path (a regular file, a link to one, or nothing there yet); else one line
// saying why not. A save replaces the file it names; it must never replace a device or a pipe.
Result<void> CheckSaveTarget(const QString& path);

// "a directory", "a named pipe (FIFO)", ... for a file mode that is not a regular file.
QString KindOfSpecialFile(unsigned mode);

} // namespace zr
