// File names as the system has them, one file per platform: native_names_posix.cpp and
// native_names_win.cpp, with what both share in native_names.cpp.
//
// On Linux a name is any bytes but '/' and NUL, not always UTF-8. Such a name travels inside the program
// as a QString whose bytes that are not UTF-8 are each held as one code unit U+DC80-U+DCFF (a lone
// surrogate, which no real text contains), so NativeName gives back exactly the bytes that came in. Qt's
// own file classes would turn those bytes into U+FFFD: a name from the command line reaches the disk
// only through NativeName (platform/file_calls.h). On Windows a name is UTF-16 and passes as it is.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zr {

// The program's command line as given (arguments[0] is the program), before or after the Q*Application
// exists; argc and argv are ignored on Windows, which has the line in UTF-16.
QStringList ArgumentsAsGiven(int argc, char** argv);

// The bytes of a name for the POSIX calls (Windows: UTF-8, for display only).
QByteArray NativeName(const QString& name);
QString NameFromNative(const QByteArray& bytes);
// Bytes to text and back with every byte kept (used by the POSIX side, tested on every platform).
QString DecodeKeepingBytes(const QByteArray& bytes);
QByteArray EncodeKeepingBytes(const QString& text);

// A name as every message shows it: as it is when it is plain text; otherwise in quotes, with a line
// break, an escape sequence, a control or direction character or a byte that is not UTF-8 written as an
// escape (\n, \e, \xFF), so a name can never forge a line or act on the terminal.
QString ShownName(const QString& name);

// The longest name one folder entry may have, and a name's length as the file system counts it (bytes
// on Linux, UTF-16 units on Windows).
inline constexpr int kLongestEntryName = 255;
int EntryNameLength(const QString& entry);

} // namespace zr
