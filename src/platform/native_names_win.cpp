// Windows keeps names and the command line in UTF-16: the narrow argv is in the ANSI code page, which
// cannot hold most names (Chinese ones among them), so the line is taken from the system in UTF-16.
#include "platform/native_names.h"

#include <windows.h>
#include <shellapi.h>

namespace zr {

QStringList ArgumentsAsGiven(int, char**) {
    QStringList out;
    int count = 0;
    if (wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) out << QString::fromWCharArray(words[i]);
        ::LocalFree(words);
    }
    return out;
}

QByteArray NativeName(const QString& name) { return name.toUtf8(); }

QString NameFromNative(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

int EntryNameLength(const QString& entry) { return int(entry.size()); }

} // namespace zr
