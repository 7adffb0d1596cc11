// zrtool's commands register themselves here; main() dispatches by the first argument.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zr::cli {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

struct Command {
    QString name;
    QString synopsis; // "show FILE [--json]"
    QString summary;  // one line for the command list
    QString help;     // the rest of --help
    std::function<int(const QStringList& args)> run; // args after the command name, --help removed
};

// A static object of this type in a command file adds its command.
struct Registrar {
    explicit Registrar(Command command);
};
const std::vector<Command>& Commands();

// "zrtool: <message>" on stderr; returns kFailed.
int Fail(const QString& message);
// Usage error for a command; returns kUsage.
int UsageError(const Command& command, const QString& message);

// Pulls "--name VALUE" out of args; nullopt when absent. Sets *bad when the value is missing.
std::optional<QString> TakeOption(QStringList& args, const QString& name, bool* bad);
bool TakeFlag(QStringList& args, const QString& name);

// True when the name ends in .Pex or .Rox (any case), the endings an image is saved under.
bool KnownEnding(const QString& path);
// True when b exists and is the same file as a (links and relative names resolved).
bool SameFile(const QString& a, const QString& b);

// Loads a .Pex or .Rox file or fails with one clear line; image empty on failure (already reported).
std::string LoadImageOrFail(const QString& path, int* exitCode);

} // namespace zr::cli
