// zrtool's command line: zrtool's own options, then the command word and its options.
#include <cstdio>

#include "cli/cli.h"
#include "cli/run.h"
#include "cli/stop_signals.h"
#include "platform/native_names.h"

namespace zr::cli {

namespace {

// Writes the general usage, then one line per entry of Commands() with the synopsis left-aligned
// in 34 columns before its summary, then the exit-status rules; it serves --help and the help
// command on stdout, and follows every global usage error on stderr.
void PrintOverview(FILE* out) {
    std::fprintf(out, "usage: zrtool [--trace FILE] COMMAND [ARGS]   (zrtool COMMAND --help for more)\n"
                      "       zrtool --help | --version\n\n"
                      "--trace FILE records every byte on the cable, with time and line speed (read, write, restore)\n\n"
                      "commands:\n");
    for (const Command& c : Commands())
        std::fprintf(out, "  %-34s %s\n", qUtf8Printable(c.synopsis), qUtf8Printable(c.summary));
    std::fprintf(out, "\nexit status: 0 done, 1 failed, 2 usage error (diff and import-csv: see their --help);\n"
                      "1 also when stdout or stderr could not be written, in place of 0 and of import-csv's 3\n"
                      "(diff: 2); a usage error and a signal's 128+N keep their status\n");
}

// Reports a global usage error on stderr, then prints the whole overview so the caller sees what
// was expected, and returns kUsage directly, without passing through ExitStatusAfterOutput.
int GlobalUsage(const QString& message) {
    std::fprintf(stderr, "zrtool: %s\n", qUtf8Printable(message));
    PrintOverview(stderr);
    return kUsage;
}

} // namespace

// Parses in two stages, first zrtool's own options and then, once the command word picks an entry
// of Commands(), that command's option table; every path returns an exit status.
int Run(const QStringList& arguments) {
    // Options before the command word are zrtool's own; everything from the command word on is the
    // command's, parsed with that command's option table.
    QCommandLineParser global;
    // Without this mode, options after the command word would be taken as zrtool's own and refused
    // as unknown; here the first positional word ends the global options, and everything after it
    // stays positional for the command's parser.
    global.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Help is declared by hand rather than with addHelpOption, so the text printed is
    // PrintOverview's own.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption trace(QStringLiteral("trace"), QString(), QStringLiteral("FILE"));
    global.addOptions({help, version, trace});
    if (!global.parse(arguments)) return GlobalUsage(global.errorText());
    if (global.isSet(help)) {
        PrintOverview(stdout);
        // Help that reaches stdout exits 0; if stdout could not be written, the status is kFailed.
        return ExitStatusAfterOutput(kOk, kFailed);
    }
    if (global.isSet(version)) {
        std::printf("zrtool %s\n", ZR_VERSION);
        return ExitStatusAfterOutput(kOk, kFailed);
    }
    QStringList rest = global.positionalArguments();
    if (rest.isEmpty()) return GlobalUsage(QStringLiteral("a command is needed"));
    // The first positional word is the command; rest keeps its arguments and options, unparsed.
    const QString name = rest.takeFirst();
    if (name == QLatin1String("help")) {
        PrintOverview(stdout);
        return ExitStatusAfterOutput(kOk, kFailed);
    }
    for (const Command& c : Commands()) {
        if (c.name != name) continue;
        QCommandLineParser parser;
        parser.addOptions(c.options);
        const QCommandLineOption commandHelp({QStringLiteral("h"), QStringLiteral("help")}, QString());
        parser.addOption(commandHelp);
        // The command's parser gets a fresh list: a program name first, because parse treats the
        // first entry as argv[0], then the global --trace passed on as --trace=FILE, then the
        // command's own words. A table with no trace option fails parse on it, as on any unknown
        // option.
        QStringList line{QStringLiteral("zrtool")};
        if (global.isSet(trace)) line << QStringLiteral("--trace=") + global.value(trace);
        // A bad command line gets the command's own usage text through UsageError, not the
        // overview.
        if (!parser.parse(line + rest)) return UsageError(c, parser.errorText());
        if (parser.isSet(commandHelp)) {
            std::fputs(qUtf8Printable(CommandHelp(c)), stdout);
            // outputLost is the command's status for lost output, used in place of kFailed here.
            return ExitStatusAfterOutput(kOk, c.outputLost);
        }
        const Invocation invocation{parser.positionalArguments(), &parser};
        // Before anything is read, written or opened: no file may be two of the command's files at once.
        if (const int clash = CheckFiles(c, invocation); clash != kOk) return clash;
        // A run that succeeds but whose output cannot be flushed ends with c.outputLost instead of
        // its own status.
        return ExitStatusAfterOutput(c.run(invocation), c.outputLost);
    }
    // No command has that name: this is a usage error, and the overview goes to stderr.
    return GlobalUsage(QStringLiteral("unknown command '%1'").arg(ShownName(name)));
}

} // namespace zr::cli
