// zrtool: the programmer's work from a terminal.
#include <QCoreApplication>
#include <cstdio>

#include "cli/cli.h"

using namespace zr::cli;

namespace {

void PrintOverview(FILE* out) {
    std::fprintf(out, "usage: zrtool [--trace FILE] COMMAND [ARGS]   (zrtool COMMAND --help for more)\n\n"
                      "--trace FILE records every byte on the cable, with time and line speed (read, write, restore)\n\n"
                      "commands:\n");
    for (const Command& c : Commands())
        std::fprintf(out, "  %-34s %s\n", qPrintable(c.synopsis), qPrintable(c.summary));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zrtool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZR_VERSION));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        PrintOverview(stderr);
        return kUsage;
    }
    // "zrtool --trace FILE read ..." is the same as "zrtool read ... --trace FILE".
    QStringList global;
    while (args.size() >= 2 && args.first() == QLatin1String("--trace")) global << args.takeFirst() << args.takeFirst();
    if (args.isEmpty()) {
        PrintOverview(stderr);
        return kUsage;
    }
    const QString name = args.takeFirst();
    args += global;
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        PrintOverview(stdout);
        return kOk;
    }
    if (name == QLatin1String("--version")) {
        std::printf("zrtool %s\n", ZR_VERSION);
        return kOk;
    }
    for (const Command& c : Commands()) {
        if (c.name != name) continue;
        if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
            std::printf("usage: zrtool %s\n\n%s\n%s", qPrintable(c.synopsis), qPrintable(c.summary),
                        qPrintable(c.help));
            return kOk;
        }
        return c.run(args);
    }
    std::fprintf(stderr, "zrtool: unknown command '%s'\n", qPrintable(name));
    PrintOverview(stderr);
    return kUsage;
}
