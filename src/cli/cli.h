// zrtool's commands register themselves here; main() parses the command line with each command's own
// option table and dispatches by the first word.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/file_clash.h"
#include "image/image.h"
#include "ui/result_text.h"

namespace zr::cli {

// Every command: 0 done, 1 failed (one line on stderr), 2 usage. diff and import-csv add their own.
enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// One parsed command line: the arguments that are not options, and the options by long name.
struct Invocation {
    QStringList args;
    const QCommandLineParser* parser = nullptr;
    bool isSet(const QString& name) const { return parser->isSet(name); }
    QString value(const QString& name) const { return parser->value(name); }
};

struct Command {
    QString name;
    QString synopsis; // "show FILE [--json]"
    QString summary;  // one line for the command list
    QString help;     // what --help says after the options
    QList<QCommandLineOption> options; // the command's options; --help is every command's
    std::function<int(const Invocation&)> run;
    // Every file the command would read or write; main() refuses a clash among them before run. Unset:
    // every argument counts as written, so a new command is never let through unchecked.
    std::function<std::vector<CommandFile>(const Invocation&)> files;
    // The exit status when stdout or stderr could not be written (ExitStatusAfterOutput).
    int outputLost = kFailed;
};

// The arguments by position: {"IN", FileUse::Read}, {"OUT", FileUse::Write}; any further argument
// counts as written.
struct ArgumentRole {
    const char* role;
    FileUse use;
    const char* mayBe = "";
};
std::vector<CommandFile> ArgumentFiles(const Invocation& in, std::initializer_list<ArgumentRole> roles);

// The files of a command line checked against each other (FileClash): kOk, or the usage error.
int CheckFiles(const Command& command, const Invocation& in);

// A static object of this type in a command file adds its command.
struct Registrar {
    explicit Registrar(Command command);
};
const std::vector<Command>& Commands();

// Options that read, write and restore share (the cable).
QList<QCommandLineOption> LinkOptions();

// "zrtool: <message>" on stderr; returns kFailed.
int Fail(const QString& message);
// Usage error for a command; returns kUsage.
int UsageError(const Command& command, const QString& message);
// A line that says the command did what was asked: stdout, for every command.
void Done(const QString& line);

// The whole --help of a command.
QString CommandHelp(const Command& command);

// Every file name a message of zrtool's shows goes through ShownName (platform/native_names.h): a name
// that is not plain text is quoted and escaped, so it can neither forge a line nor act on the terminal.

// True when the name ends in .Pex or .Rox (any case), the endings an image is saved under.
bool KnownEnding(const QString& path);
// A .Pex or .Rox file named on the command line, or one clear line saying why not (with the name).
Result<Image> LoadImageArgument(const QString& path);

} // namespace zr::cli
