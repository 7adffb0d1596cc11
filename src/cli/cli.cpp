#include "cli/cli.h"

#include <QFileInfo>
#include <cstdio>

#include "files/image_file_io.h"

namespace zr::cli {

namespace {
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
} // namespace

Registrar::Registrar(Command command) { Registry().push_back(std::move(command)); }

const std::vector<Command>& Commands() { return Registry(); }

int Fail(const QString& message) {
    std::fprintf(stderr, "zrtool: %s\n", qPrintable(message));
    return kFailed;
}

int UsageError(const Command& command, const QString& message) {
    std::fprintf(stderr, "zrtool %s: %s\nusage: zrtool %s\n", qPrintable(command.name), qPrintable(message),
                 qPrintable(command.synopsis));
    return kUsage;
}

std::optional<QString> TakeOption(QStringList& args, const QString& name, bool* bad) {
    const int at = args.indexOf(name);
    if (at < 0) return std::nullopt;
    if (at + 1 >= args.size()) {
        *bad = true;
        args.removeAt(at);
        return std::nullopt;
    }
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

bool TakeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

bool KnownEnding(const QString& path) { return FormatOfName(path.toStdString()) != ImageFileFormat::Unknown; }

bool SameFile(const QString& a, const QString& b) {
    return QFileInfo::exists(b) && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

std::string LoadImageOrFail(const QString& path, int* exitCode) {
    if (!QFileInfo::exists(path)) {
        *exitCode = Fail(QStringLiteral("%1: no such file").arg(path));
        return {};
    }
    const ImageLoad load = LoadImageFile(path);
    if (!load.image) {
        *exitCode = Fail(QStringLiteral("%1: not a radio image: %2").arg(path, QString::fromStdString(load.error)));
        return {};
    }
    *exitCode = kOk;
    return *load.image;
}

} // namespace zr::cli
