/*
 * On POSIX, every argument and name keeps its exact bytes through the byte-keeping conversion. An
 * entry's length is counted in those bytes.
 */
#include "platform/native_names.h"

namespace zr {

QStringList ArgumentsAsGiven(int argc, char** argv) {
    QStringList out;
    for (int i = 0; i < argc; ++i) out << DecodeKeepingBytes(QByteArray(argv[i]));
    return out;
}

QByteArray NativeName(const QString& name) { return EncodeKeepingBytes(name); }

QString NameFromNative(const QByteArray& bytes) { return DecodeKeepingBytes(bytes); }

// Example: "é" is one QChar but two bytes, so it counts 2.
int EntryNameLength(const QString& entry) { return int(NativeName(entry).size()); }

} // namespace zr
