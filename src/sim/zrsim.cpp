// zrsim: a virtual ZR18 on a pseudo-terminal. Prints the device path on stdout; point zrprog or zrtool at
// it with --port PATH. Ends on SIGTERM or SIGINT, saving its memory first when --save is given.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "files/image_file_io.h"
#include "link/virtual_radio.h"
#include "sim/pty_radio.h"

using namespace zr;

namespace {

PtyRadio* gRadio = nullptr;

void OnSignal(int) {
    if (gRadio) gRadio->stop();
}

int Usage(const QString& message) {
    std::fprintf(stderr, "zrsim: %s\nTry 'zrsim --help'.\n", qPrintable(message));
    return 2;
}

bool Number(const QString& text, int* out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0 || v > 1'000'000) return false;
    *out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // Qt file helpers only; the line is served by PtyRadio
    QCoreApplication::setApplicationName(QStringLiteral("zrsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZR_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A virtual ZR18 radio on a pseudo-terminal. Prints the device path, then answers the programmer\n"
        "until stopped (SIGTERM or SIGINT). Faults: --silent, --no-echo, --short-reply, --long-reply,\n"
        "--non-digit, --latency, --hang-up-after, with --faults-from and --faults-to."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    const QCommandLineOption image(QStringLiteral("image"), QStringLiteral("Memory from a .Pex or .Rox file (default: the factory image)."), QStringLiteral("FILE"));
    const QCommandLineOption save(QStringLiteral("save"), QStringLiteral("Save the memory to a .Pex or .Rox file on exit."), QStringLiteral("FILE"));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Also make PATH a symbolic link to the device (removed on exit)."), QStringLiteral("PATH"));
    const QCommandLineOption noPace(QStringLiteral("no-pace"), QStringLiteral("Answer at once instead of at the line speed."));
    const QCommandLineOption verbose({QStringLiteral("v"), QStringLiteral("verbose")}, QStringLiteral("Log every frame on stderr."));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Fault: the radio never answers (the cable still echoes)."));
    const QCommandLineOption noEcho(QStringLiteral("no-echo"), QStringLiteral("Fault: a cable without echo."));
    const QCommandLineOption shortReply(QStringLiteral("short-reply"), QStringLiteral("Fault: every reply one byte short."));
    const QCommandLineOption longReply(QStringLiteral("long-reply"), QStringLiteral("Fault: every reply one byte long."));
    const QCommandLineOption nonDigit(QStringLiteral("non-digit"), QStringLiteral("Fault: block data as bytes that are not digits."));
    const QCommandLineOption latency(QStringLiteral("latency"), QStringLiteral("Fault: pause before every reply."), QStringLiteral("MS"));
    const QCommandLineOption hangUp(QStringLiteral("hang-up-after"), QStringLiteral("Fault: the line goes dead after N frames."), QStringLiteral("N"));
    const QCommandLineOption faultsFrom(QStringLiteral("faults-from"), QStringLiteral("Reply faults only from frame N+1 on."), QStringLiteral("N"));
    const QCommandLineOption faultsTo(QStringLiteral("faults-to"), QStringLiteral("Reply faults only up to frame N."), QStringLiteral("N"));
    parser.addOptions({help, version, image, save, link, noPace, verbose, silent, noEcho, shortReply, longReply,
                       nonDigit, latency, hangUp, faultsFrom, faultsTo});
    if (!parser.parse(app.arguments())) return Usage(parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QLatin1String(" [options]")), QStringLiteral("Usage: zrsim"));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("zrsim %s\n", ZR_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Usage(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    const QString imagePath = parser.value(image), savePath = parser.value(save), linkPath = parser.value(link);
    const bool pace = !parser.isSet(noPace);
    RadioFaults faults;
    faults.silent = parser.isSet(silent);
    faults.noEcho = parser.isSet(noEcho);
    faults.shortReply = parser.isSet(shortReply);
    faults.longReply = parser.isSet(longReply);
    faults.nonDigitData = parser.isSet(nonDigit);
    const struct {
        const QCommandLineOption& option;
        int* value;
        const char* what;
    } counts[] = {{latency, &faults.latencyMs, "--latency needs milliseconds"},
                  {hangUp, &faults.hangUpAfter, "--hang-up-after needs a number of frames"},
                  {faultsFrom, &faults.faultsFrom, "--faults-from needs a number of frames"},
                  {faultsTo, &faults.faultsTo, "--faults-to needs a number of frames"}};
    for (const auto& c : counts)
        if (parser.isSet(c.option) && !Number(parser.value(c.option), c.value)) return Usage(QString::fromLatin1(c.what));

    std::array<uint8_t, 512> memory = FactoryMemory();
    if (!imagePath.isEmpty()) {
        const ImageLoad load = LoadImageFile(imagePath);
        if (!load.image || !MemoryFromImage(*load.image, memory)) {
            std::fprintf(stderr, "zrsim: %s: %s\n", qPrintable(imagePath), load.error.c_str());
            return 1;
        }
    }
    if (!savePath.isEmpty() && FormatOfName(savePath.toStdString()) == ImageFileFormat::Unknown) {
        std::fprintf(stderr, "zrsim: --save needs a name ending in .Pex or .Rox\n");
        return 2;
    }

    VirtualRadio radio(memory, faults);
    PtyRadio line(radio, pace);
    std::string error;
    if (!line.open(&error)) {
        std::fprintf(stderr, "zrsim: cannot create a pseudo-terminal: %s\n", error.c_str());
        return 1;
    }
    if (parser.isSet(verbose)) line.onCommand = [](const std::string& text) { std::fprintf(stderr, "zrsim: %s\n", text.c_str()); };
    if (!linkPath.isEmpty()) {
        // Only a link left by an earlier run is replaced: a file at PATH is not ours to delete.
        if (QFileInfo(linkPath).isSymLink()) QFile::remove(linkPath);
        if (!QFile::link(QString::fromStdString(line.slavePath()), linkPath)) {
            std::fprintf(stderr, "zrsim: cannot make the link %s\n", qPrintable(linkPath));
            return 1;
        }
    }

    gRadio = &line;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", line.slavePath().c_str());
    std::fflush(stdout);
    line.run();
    gRadio = nullptr;

    if (!linkPath.isEmpty() && QFileInfo(linkPath).symLinkTarget() == QString::fromStdString(line.slavePath()))
        QFile::remove(linkPath);
    if (!savePath.isEmpty()) {
        const QString e = SaveImageFile(savePath, ImageFromMemory(radio.memory()));
        if (!e.isEmpty()) {
            std::fprintf(stderr, "zrsim: cannot save %s: %s\n", qPrintable(savePath), qPrintable(e));
            return 1;
        }
    }
    return 0;
}
