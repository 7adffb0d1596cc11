// Fault soak: many transfers of the real serial adapter against the virtual radio on a pseudo-terminal,
// one fault drawn at random for each. After every transfer: success only when the radio's memory and the
// image agree byte for byte; on failure the caller's image and files untouched, no backup written, the
// port closed; never a hang. Prints the table of faults by outcome; exit 1 on any broken promise.
//
//   fault_soak [--count N] [--seed S] [--retries R]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "files/auto_backup.h"
#include "files/image_file_io.h"
#include "image/default_image.h"
#include "link/transfer_session.h"
#include "serial/serial_adapter.h"
#include "sim/pty_radio.h"
#include "sim/virtual_radio.h"

using namespace zr;

namespace {

// Indexed by the drawn fault number, so the order matches the cases of the switch in main, and
// kFaults counts them.
const char* kFaultNames[] = {"none", "silent", "no echo", "short reply", "long reply", "non-digit data",
                             "latency beyond watchdog", "hang-up at a random frame"};
constexpr int kFaults = 8;
// Indexed by TransferKind as an int; slot 0 is blank because kinds are drawn as 1 to 3.
const char* kKindNames[] = {"", "read", "write", "restore"};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int count = 200, retries = 0;
    unsigned seed = 1;
    const QStringList args = app.arguments();
    // Options are read in pairs. An option with no value after it is ignored, and so is an unknown
    // one.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--count") count = args[i + 1].toInt();
        else if (args[i] == "--seed") seed = args[i + 1].toUInt();
        else if (args[i] == "--retries") retries = args[i + 1].toInt();
    }
    // The same seed draws the same faults, kinds, memories and frame numbers, so a broken transfer
    // can be run again.
    std::mt19937 rng(seed);
    QTemporaryDir dir;
    const QString backupFolder = dir.path() + "/backups";
    // The image a dealer writes: the start-up image with a different serial, kept on disk as a file.
    std::string toWrite = DefaultImage().hex();
    const QString imageFile = dir.path() + "/radio.Rox";
    if (auto saved = SaveImageFile(imageFile, toWrite); !saved) {
        std::fprintf(stderr, "cannot save %s: %s\n", qPrintable(imageFile), saved.error().c_str());
        return 1;
    }
    // Reloads the file on each call. A file that fails to load reads as an empty string, which
    // differs from fileBefore and so gets reported.
    const auto fileText = [&] {
        const auto load = LoadImageFile(imageFile);
        return load ? load->hex() : std::string();
    };
    const std::string fileBefore = fileText();

    // Counts outcomes keyed by fault number and success.
    std::map<std::pair<int, bool>, int> table;
    int broken = 0;
    QElapsedTimer total;
    total.start();
    for (int n = 0; n < count; ++n) {
        const int fault = int(rng() % kFaults);
        const auto kind = TransferKind(1 + rng() % 3);
        // Each transfer starts from fresh random radio memory, which a read must hand back
        // exactly.
        std::array<uint8_t, 512> memory{};
        for (auto& b : memory) b = uint8_t(rng());
        RadioFaults f;
        switch (fault) {
        case 1: f.silent = true; break;
        case 2: f.noEcho = true; break;
        case 3: f.shortReply = true; break;
        case 4: f.longReply = true; break;
        case 5: f.nonDigitData = true; break;
        case 6: f.latencyMs = 1100; break;
        case 7: f.hangUpAfter = int(rng() % 37); break;
        default: break;
        }
        // Faults 2 to 6 begin at a random frame from 0 to 36; silent and hang-up keep faultsFrom's
        // default.
        if (fault >= 2 && fault <= 6) f.faultsFrom = int(rng() % 37);
        VirtualRadio radio(memory, f);
        // Unpaced, so replies are not held to the line speed.
        PtyRadio line(radio, /*pace=*/false);
        if (auto opened = line.open(); !opened) {
            std::fprintf(stderr, "pty: %s\n", opened.error().c_str());
            return 2;
        }
        // The server thread uses line and radio by reference, so both must outlive it; hence the
        // stop and join after the transfer.
        std::thread server([&] { line.run(); });

        SerialAdapter port;
        port.setPortName(QString::fromStdString(line.slavePath()));
        AutoBackupWriter backup(backupFolder);
        SessionOptions options;
        options.kind = kind;
        options.image = QString::fromStdString(toWrite);
        options.transfer.autoRetries = retries;
        options.backup = &backup;
        // A copy taken before the run, to prove that RunTransfer left the caller's image alone.
        const std::string imageBefore = toWrite;
        QElapsedTimer took;
        took.start();
        const SessionResult r = RunTransfer(port, options);
        const qint64 ms = took.elapsed();
        // Stopping and joining before radio.memory() is read means no server thread is still
        // writing it.
        line.stop();
        server.join();

        const std::string radioAfter = ImageFromMemory(radio.memory());
        const int backups = int(QDir(backupFolder).entryList({"*.rox"}, QDir::Files).size());
        std::vector<std::string> why;
        if (r.ok) {
            const std::string image = r.image.toStdString();
            if (kind == TransferKind::Read && image != ImageFromMemory(memory)) why.push_back("read image differs from the radio");
            if (kind != TransferKind::Read && radioAfter != image) why.push_back("radio differs from the image written");
            if (kind == TransferKind::Restore && image != toWrite) why.push_back("restore changed the image");
            if (kind == TransferKind::Read && !r.backup) why.push_back("no backup after a good read");
        } else {
            if (r.error.isEmpty()) why.push_back("failure without a reason");
            if (kind == TransferKind::Read && !r.image.isEmpty()) why.push_back("failed read handed out an image");
        }
        if (toWrite != imageBefore) why.push_back("the caller's image changed");
        if (fileText() != fileBefore) why.push_back("the image file changed");
        // Static, so it carries the backup count from one transfer to the next. With 2 backups
        // before, a good read may leave 2 or 3 and any other count is flagged, while a failed
        // transfer must leave exactly 2.
        static int lastBackups = 0;
        if (backups != lastBackups + (r.ok && kind == TransferKind::Read ? 1 : 0) && backups != lastBackups)
            why.push_back("unexpected backup count");
        if (!r.ok && backups != lastBackups) why.push_back("a failed transfer wrote a backup");
        lastBackups = backups;
        // RunTransfer must close the port on every outcome, failure included.
        if (port.isOpen()) why.push_back("port left open");
        if (ms > 30000) why.push_back("took over 30 s");
        table[{fault, r.ok}]++;
        if (!why.empty()) {
            ++broken;
            for (const auto& w : why)
                std::fprintf(stderr, "transfer %d (%s, %s): %s\n", n, kKindNames[int(kind)], kFaultNames[fault], w.c_str());
        }
    }
    std::printf("%d transfers (seed %u, %d automatic restarts), %.1f s\n\n", count, seed, retries,
                double(total.elapsed()) / 1000.0);
    std::printf("%-28s %9s %7s\n", "fault", "succeeded", "failed");
    // Prints one row per fault. A fault that never produced an outcome reads 0 there, since the
    // map lookup inserts a zero.
    for (int fault = 0; fault < kFaults; ++fault)
        std::printf("%-28s %9d %7d\n", kFaultNames[fault], table[{fault, true}], table[{fault, false}]);
    std::printf("\nbroken promises: %d\n", broken);
    // Exits 1 when any transfer broke a promise, so a test runner sees the failure.
    return broken ? 1 : 0;
}
