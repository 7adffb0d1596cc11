// zrsim: a virtual ZR18 on a pseudo-terminal. Prints the device path on stdout; point zrprog or zrtool at
// it with --port PATH. Ends on SIGTERM or SIGINT, saving its memory first when --save is given.
// --count N: N radios at once (a batch: serial numbers counted up), one device path a line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "files/image_file_io.h"
#include "platform/native_names.h"
#include "platform/standard_streams.h"
#include "sim/pty_radio.h"
#include "sim/virtual_radio.h"

using namespace zr;

namespace {

PtyRadio* gRadio = nullptr; // any of the lines: stopping one ends the serving of all

// Runs on SIGTERM or SIGINT. It only asks the one recorded line to stop and returns; links and
// save files are handled by main once serving has ended.
void OnSignal(int) {
    if (gRadio) gRadio->stop();
}

// Radio n's file of a --save or --link name when there are several: "%n" replaced by n, else "-n" put
// before the ending ("radio.Rox" -> "radio-2.Rox", "/tmp/radio" -> "/tmp/radio-2").
QString NumberedName(const QString& name, int n, int count) {
    // A single radio keeps the name as given, even one that contains "%n".
    if (count <= 1) return name;
    if (name.contains(QLatin1String("%n"))) return QString(name).replace(QLatin1String("%n"), QString::number(n));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("-%1").arg(n);
    // The ending is split off only when the last dot comes after the last slash and is not the
    // first character of the file name. "radio.Rox" with n=2 gives "radio-2.Rox", while "/tmp/.zr"
    // (dot at 5, slash at 4) gives "/tmp/.zr-2".
    return dot > slash + 1 ? name.left(dot) + suffix + name.mid(dot) : name + suffix;
}

// Reports a command-line mistake on stderr and gives exit status 2, which main returns as it is;
// failures of the run itself use status 1.
int Usage(const QString& message) {
    std::fprintf(stderr, "zrsim: %s\nTry 'zrsim --help'.\n", qPrintable(message));
    return 2;
}

bool Number(const QString& text, int* out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    // Text that is not a whole number, a negative value or one above 1,000,000 is refused and
    // leaves *out untouched.
    if (!ok || v < 0 || v > 1'000'000) return false;
    *out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    zr::HoldStandardStreams(); // before the ptys and the save files take their numbers
    zr::KeepFileSizeLimitFromEndingTheProgram();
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
    const QCommandLineOption image(QStringLiteral("image"), QStringLiteral("Memory from a .Pex or .Rox file (default: the factory image). With --count and %n in FILE, radio n's memory comes from FILE with %n replaced by n, as it is (no serial counted up)."), QStringLiteral("FILE"));
    const QCommandLineOption save(QStringLiteral("save"), QStringLiteral("Save the memory to a .Pex or .Rox file on exit (with --count: FILE-n.Rox, or %n in FILE replaced by n)."), QStringLiteral("FILE"));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Also make PATH a symbolic link to the device, removed on exit (with --count: PATH-n, or %n)."), QStringLiteral("PATH"));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("N radios at once (1-64), each with its own device and memory; radio n's serial number is the first's counted up by n-1. Prints N device paths, one a line."), QStringLiteral("N"));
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
    parser.addOptions({help, version, image, save, link, count, noPace, verbose, silent, noEcho, shortReply, longReply,
                       nonDigit, latency, hangUp, faultsFrom, faultsTo});
    // Any parse error, such as an unknown option or one missing its value, ends with status 2
    // before anything is opened.
    if (!parser.parse(zr::ArgumentsAsGiven(argc, argv))) return Usage(parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Qt's usage line starts with the program as invoked. Everything before " [options]" is
        // swapped for "Usage: zrsim", so the help reads the same however the program was started.
        text.replace(0, text.indexOf(QLatin1String(" [options]")), QStringLiteral("Usage: zrsim"));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("zrsim %s\n", ZR_VERSION);
        return 0;
    }
    // Only the first stray argument is named.
    if (!parser.positionalArguments().isEmpty())
        return Usage(QStringLiteral("unexpected argument '%1'").arg(zr::ShownName(parser.positionalArguments().first())));

    const QString imagePath = parser.value(image), savePath = parser.value(save), linkPath = parser.value(link);
    const bool pace = !parser.isSet(noPace);
    RadioFaults faults;
    faults.silent = parser.isSet(silent);
    faults.noEcho = parser.isSet(noEcho);
    faults.shortReply = parser.isSet(shortReply);
    faults.longReply = parser.isSet(longReply);
    faults.nonDigitData = parser.isSet(nonDigit);
    // Ties each numeric fault option to the RadioFaults field it fills and to the message shown
    // when its value is refused. An option that is not given leaves its field at the RadioFaults
    // default.
    const struct {
        const QCommandLineOption& option;
        int* value;
        const char* what;
    } counts[] = {{latency, &faults.latencyMs, "--latency needs milliseconds"},
                  {hangUp, &faults.hangUpAfter, "--hang-up-after needs a number of frames"},
                  {faultsFrom, &faults.faultsFrom, "--faults-from needs a number of frames"},
                  {faultsTo, &faults.faultsTo, "--faults-to needs a number of frames"}};
    // Stops at the first bad value, in the table's order.
    for (const auto& c : counts)
        if (parser.isSet(c.option) && !Number(parser.value(c.option), c.value)) return Usage(QString::fromLatin1(c.what));

    int radios = 1;
    // Number already refuses negatives and values over 1,000,000. This narrows the range further,
    // so "--count 0" or "--count 65" is refused with status 2.
    if (parser.isSet(count) && (!Number(parser.value(count), &radios) || radios < 1 || radios > 64))
        return Usage(QStringLiteral("--count needs a number of radios from 1 to 64"));

    // One memory per radio: a batch counted up from one image, or each radio's own file (%n).
    const bool ownFiles = imagePath.contains(QLatin1String("%n"));
    std::vector<std::array<uint8_t, 512>> memoryOf;
    // All memories are built before any pseudo-terminal opens, so a bad image file ends the run
    // with status 1 and nothing to undo.
    for (int n = 1; n <= radios; ++n) {
        // A radio without an image path gets the factory memory.
        std::array<uint8_t, 512> memory = FactoryMemory();
        // With "%n" the path differs per radio: "r%n.Rox" with three radios reads r1.Rox, r2.Rox
        // and r3.Rox. Without "%n", every radio loads the same file.
        const QString path = ownFiles ? QString(imagePath).replace(QLatin1String("%n"), QString::number(n)) : imagePath;
        if (!path.isEmpty()) {
            const auto load = LoadImageFile(path);
            if (!load) {
                std::fprintf(stderr, "zrsim: %s: %s\n", qPrintable(zr::ShownName(path)), load.error().c_str());
                return 1;
            }
            memory = load->bytes;
        }
        // Radio 1 keeps the serial as loaded, and radio 3 of a batch has it counted up by 2.
        // Radios read from their own files keep their serials.
        if (!ownFiles) CountUpSerial(memory, n - 1);
        memoryOf.push_back(memory);
    }
    // The save name is checked before any pseudo-terminal or link is made, so a bad ending is
    // reported at once with status 2 rather than after serving ends.
    if (!savePath.isEmpty() && FormatOfName(savePath.toStdString()) == ImageFileFormat::Unknown) {
        std::fprintf(stderr, "zrsim: --save needs a name ending in .Pex or .Rox\n");
        return 2;
    }

    // Each VirtualRadio lives on the heap, so the reference a PtyRadio takes stays valid as the
    // vector grows. Because memories is declared first, it is destroyed after the lines that use
    // it.
    std::vector<std::unique_ptr<VirtualRadio>> memories;
    std::vector<std::unique_ptr<PtyRadio>> lines;
    // links[n] stays empty for a radio whose link has not been made, and for every radio when
    // --link is absent.
    std::vector<QString> links(radios);
    auto removeLinks = [&] {
        // Bounded by the lines made so far, because an early failure leaves fewer lines than
        // radios. A link is removed only while it still points at its own radio's device, so one
        // replaced in the meantime is left alone.
        for (int n = 0; n < radios && n < int(lines.size()); ++n)
            if (!links[n].isEmpty() && QFileInfo(links[n]).symLinkTarget() == QString::fromStdString(lines[n]->slavePath()))
                QFile::remove(links[n]);
    };
    for (int n = 1; n <= radios; ++n) {
        memories.push_back(std::make_unique<VirtualRadio>(memoryOf[n - 1], faults));
        lines.push_back(std::make_unique<PtyRadio>(*memories.back(), pace));
        PtyRadio& line = *lines.back();
        // On failure, the links already made for earlier radios are removed before returning
        // status 1.
        if (auto opened = line.open(); !opened) {
            std::fprintf(stderr, "zrsim: cannot create a pseudo-terminal: %s\n", opened.error().c_str());
            removeLinks();
            return 1;
        }
        if (parser.isSet(verbose)) {
            // Radios are numbered in the log only when there are several: "zrsim 2: " rather than
            // "zrsim: ".
            const std::string prefix = radios > 1 ? "zrsim " + std::to_string(n) + ": " : "zrsim: ";
            // The prefix is captured by value, so the callback keeps its own copy after this loop
            // pass ends.
            line.onCommand = [prefix](const std::string& text) { std::fprintf(stderr, "%s%s\n", prefix.c_str(), text.c_str()); };
        }
        if (!linkPath.isEmpty()) {
            const QString path = NumberedName(linkPath, n, radios);
            // Only a link left by an earlier run is replaced: a file at PATH is not ours to delete.
            if (QFileInfo(path).isSymLink()) QFile::remove(path);
            // Makes path a symbolic link whose target is the device. A failure for any radio
            // removes the links already made and ends with status 1.
            if (!QFile::link(QString::fromStdString(line.slavePath()), path)) {
                std::fprintf(stderr, "zrsim: cannot make the link %s\n", qPrintable(zr::ShownName(path)));
                removeLinks();
                return 1;
            }
            // Recorded only once the link exists, so removeLinks never deletes a path this run did
            // not make.
            links[n - 1] = path;
        }
    }

    // The handler is installed only once every line is open, so a signal before this point ends
    // the process the default way.
    gRadio = lines.front().get();
    // Value-initialisation leaves sa_flags at zero.
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // With SIGPIPE ignored, a write to a pipe whose reader has gone fails with EPIPE instead of
    // ending the program, so links and save files are still handled.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<PtyRadio*> serving;
    for (auto& line : lines) {
        // Paths come out in radio order, one a line, so line n of stdout belongs to radio n.
        std::printf("%s\n", line->slavePath().c_str());
        serving.push_back(line.get());
    }
    // stdout is fully buffered when it is a pipe. Flushing here lets the reader see every path
    // before serving starts.
    std::fflush(stdout);
    // Blocks until the lines are stopped.
    PtyRadio::RunAll(serving);
    // From here on, a late signal finds no line to stop.
    gRadio = nullptr;

    // Links are removed before saving, so they go even when a save fails.
    removeLinks();
    int status = 0;
    // Every radio is saved even after one fails. Each failure is reported, and any failure makes
    // the exit status 1.
    if (!savePath.isEmpty())
        for (int n = 1; n <= radios; ++n) {
            const QString path = NumberedName(savePath, n, radios);
            // Saves the memory as it stands after serving, including whatever the programmer wrote
            // to it.
            const auto saved = SaveImageFile(path, ImageFromMemory(memories[n - 1]->memory()));
            if (!saved) {
                std::fprintf(stderr, "zrsim: cannot save %s: %s\n", qPrintable(zr::ShownName(path)), saved.error().c_str());
                status = 1;
            }
        }
    return status;
}
