// zrsim: a virtual ZR18 on a pseudo-terminal. Prints the device path on stdout; point zrprog or zrtool at
// it with --port PATH. Ends on SIGTERM or SIGINT, saving its memory first when --save is given.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

const char* kUsage =
    "usage: zrsim [options]\n"
    "  --image FILE       memory from a .Pex or .Rox file (default: the factory image)\n"
    "  --save FILE        save the memory to a .Pex or .Rox file on exit\n"
    "  --link PATH        also make PATH a symbolic link to the device (removed on exit)\n"
    "  --no-pace          answer at once instead of at the line speed\n"
    "  --verbose          log every frame on stderr\n"
    "faults:\n"
    "  --silent           the radio never answers (the cable still echoes)\n"
    "  --no-echo          a cable without echo\n"
    "  --short-reply      every reply one byte short\n"
    "  --long-reply       every reply one byte long\n"
    "  --non-digit        block data as bytes that are not digits\n"
    "  --latency MS       pause before every reply\n"
    "  --hang-up-after N  the line goes dead after N frames\n"
    "  --faults-from N    reply faults only from frame N+1 on\n"
    "  --faults-to N      reply faults only up to frame N\n";

int Usage(const char* message) {
    if (message) std::fprintf(stderr, "zrsim: %s\n", message);
    std::fputs(kUsage, stderr);
    return 2;
}

bool Number(const char* text, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 1'000'000) return false;
    *out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // Qt file helpers only; the line is served by PtyRadio
    QString imagePath, savePath, linkPath;
    bool pace = true, verbose = false;
    RadioFaults faults;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zrsim: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        auto count = [&](int* out) {
            const char* v = value("a number");
            return v && Number(v, out);
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--image") {
            const char* v = value("a file");
            if (!v) return Usage(nullptr);
            imagePath = QString::fromLocal8Bit(v);
        } else if (a == "--save") {
            const char* v = value("a file");
            if (!v) return Usage(nullptr);
            savePath = QString::fromLocal8Bit(v);
        } else if (a == "--link") {
            const char* v = value("a path");
            if (!v) return Usage(nullptr);
            linkPath = QString::fromLocal8Bit(v);
        } else if (a == "--no-pace") {
            pace = false;
        } else if (a == "--verbose" || a == "-v") {
            verbose = true;
        } else if (a == "--silent") {
            faults.silent = true;
        } else if (a == "--no-echo") {
            faults.noEcho = true;
        } else if (a == "--short-reply") {
            faults.shortReply = true;
        } else if (a == "--long-reply") {
            faults.longReply = true;
        } else if (a == "--non-digit") {
            faults.nonDigitData = true;
        } else if (a == "--latency") {
            if (!count(&faults.latencyMs)) return Usage("--latency needs milliseconds");
        } else if (a == "--hang-up-after") {
            if (!count(&faults.hangUpAfter)) return Usage("--hang-up-after needs a number of frames");
        } else if (a == "--faults-from") {
            if (!count(&faults.faultsFrom)) return Usage("--faults-from needs a number of frames");
        } else if (a == "--faults-to") {
            if (!count(&faults.faultsTo)) return Usage("--faults-to needs a number of frames");
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }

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
    if (verbose) line.onCommand = [](const std::string& text) { std::fprintf(stderr, "zrsim: %s\n", text.c_str()); };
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
