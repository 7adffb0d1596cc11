/*
 * Holds the shared machinery of zrtool's commands: a registry that static Registrar objects fill
 * before main runs, the error, usage and output lines, the --help text, and the checks made before
 * a command runs. CheckFiles gathers a command's files, from its own files function or from
 * ArgumentFiles, refuses clashes through FileClash, and refuses to let a file that is no image be
 * saved over a name that is or looks like a radio image. LoadImageArgument turns a path into an
 * Image or one error line naming the file.
 */
#include "cli/cli.h"

#include <cstdio>

#include "files/image_file_io.h"
#include "platform/file_calls.h"
#include "platform/native_names.h"
#include "platform/regular_file.h"

namespace zr::cli {

namespace {
std::vector<Command>& Registry() {
    // A function-local static is built on first use, so Registrar objects in other files can add
    // to it during static initialisation whatever their order.
    static std::vector<Command> commands;
    return commands;
}
} // namespace

// Commands keep the order their registrars ran in; across files the language leaves that order
// open.
Registrar::Registrar(Command command) { Registry().push_back(std::move(command)); }

const std::vector<Command>& Commands() { return Registry(); }

int Fail(const QString& message) {
    std::fprintf(stderr, "zrtool: %s\n", qUtf8Printable(message));
    return kFailed;
}

int UsageError(const Command& command, const QString& message) {
    std::fprintf(stderr, "zrtool %s: %s\nusage: zrtool %s\n", qUtf8Printable(command.name), qUtf8Printable(message),
                 qUtf8Printable(command.synopsis));
    return kUsage;
}

void Done(const QString& line) {
    std::printf("%s\n", qUtf8Printable(line));
    // Flushed at once, so each line reaches a pipe when it is printed rather than when the buffer
    // fills.
    std::fflush(stdout);
}

QList<QCommandLineOption> LinkOptions() {
    return {
        {QStringLiteral("port"),
         QStringLiteral("the serial device (/dev/ttyUSB0, COM3, or the path zrsim printed); repeat it for several "
                        "radios at once"),
         QStringLiteral("DEV")},
        {QStringLiteral("ports-from"), QStringLiteral("the ports from a file, one a line ('#' starts a comment line)"),
         QStringLiteral("FILE")},
        {QStringLiteral("retries"),
         QStringLiteral("automatic restarts of a stalled transfer before giving up (default 2)"), QStringLiteral("N")},
        {QStringLiteral("trace"), QStringLiteral("record every byte sent and received, with time and line speed"),
         QStringLiteral("FILE")},
    };
}

QString CommandHelp(const Command& command) {
    QString text = QStringLiteral("usage: zrtool %1\n\n%2\n").arg(command.synopsis, command.summary);
    QList<QCommandLineOption> all = command.options;
    // --help is added to this copy only, so every command's help lists it without each command
    // declaring it.
    all.append(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("this text")));
    text += QStringLiteral("\noptions:\n");
    for (const QCommandLineOption& o : all) {
        if (o.flags() & QCommandLineOption::HiddenFromHelp) continue;
        QString names;
        for (const QString& n : o.names()) {
            if (!names.isEmpty()) names += QStringLiteral(", ");
            // One-letter names take one dash, others two: "-h, --help".
            names += (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        }
        if (!o.valueName().isEmpty()) names += QLatin1Char(' ') + o.valueName();
        // A field width of -18 left-aligns the names in 18 characters; longer names push the
        // description right.
        text += QStringLiteral("  %1 %2\n").arg(names, -18).arg(o.description());
    }
    if (!command.help.isEmpty()) text += QLatin1Char('\n') + command.help;
    return text;
}

bool KnownEnding(const QString& path) { return FormatOfName(path.toStdString()) != ImageFileFormat::Unknown; }

std::vector<CommandFile> ArgumentFiles(const Invocation& in, std::initializer_list<ArgumentRole> roles) {
    std::vector<CommandFile> out;
    for (int i = 0; i < in.args.size(); ++i) {
        CommandFile f;
        // The shown name goes into messages, the native name into file calls.
        f.shown = ShownName(in.args[i]).toStdString();
        f.path = NativeName(in.args[i]).toStdString();
        if (i < int(roles.size())) {
            const ArgumentRole& r = roles.begin()[i];
            f.role = r.role;
            f.use = r.use;
            f.mayBe = r.mayBe;
        } else {
            // Positions past the given roles are named "argument 3" and so on and count as
            // written.
            f.role = "argument " + std::to_string(i + 1);
            f.use = FileUse::Write;
        }
        out.push_back(std::move(f));
    }
    return out;
}

namespace {

// Whether the file holds a radio image in either form, whatever its name.
bool HoldsImage(const QString& path) {
    // A file that cannot be read counts as holding no image.
    const auto read = ReadRegularFile(path, 64 * 1024);
    if (!read) return false;
    const std::vector<uint8_t> bytes(read->begin(), read->end());
    // Either form's parser accepting the bytes is enough; the Pex parser takes bytes, the Rox
    // parser text.
    return ImageFromPex(bytes).ok() || ImageFromRox(std::string_view(read->constData(), size_t(read->size()))).ok();
}

} // namespace

int CheckFiles(const Command& command, const Invocation& in) {
    // Without a files function every argument counts as written.
    const std::vector<CommandFile> files = command.files ? command.files(in) : ArgumentFiles(in, {});
    const QString untouched = QStringLiteral("; no file or radio was touched");
    if (const std::string clash = FileClash(files); !clash.empty())
        return UsageError(command, QString::fromStdString(clash) + untouched);
    // A trace or a channel list saved over an image would lose the image for good.
    for (const CommandFile& f : files) {
        // Only files a command marks as no image are checked against images.
        if (!f.notAnImage) continue;
        // The native path is preferred; the shown name stands in when the path is empty.
        const QString name = NameFromNative(QByteArray::fromStdString(f.path.empty() ? f.shown : f.path));
        const QString role = QString::fromStdString(f.role);
        // The name is judged before the file is opened, so an image ending is refused even when no
        // such file exists.
        if (KnownEnding(name))
            return UsageError(command, QStringLiteral("%1 %2 has the ending of a radio image (.Pex or .Rox); choose "
                                                      "another name%3").arg(role, ShownName(name), untouched));
        if (HoldsImage(name))
            return UsageError(command, QStringLiteral("%1 %2 holds a radio image; choose another name%3")
                                           .arg(role, ShownName(name), untouched));
    }
    return kOk;
}

Result<Image> LoadImageArgument(const QString& path) {
    // Checking existence first gives "no such file" rather than a load error for a missing path.
    if (!file_calls::Exists(path)) return zr::Fail(QStringLiteral("%1: no such file").arg(ShownName(path)));
    auto load = LoadImageFile(path);
    // Qualified because an unqualified Fail here would find cli::Fail, which prints and returns
    // int.
    if (!load) return zr::Fail(QStringLiteral("%1: not a radio image: %2").arg(ShownName(path), ErrorText(load)));
    return load;
}

} // namespace zr::cli
