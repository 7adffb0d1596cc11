// zrtool read, write, restore: the radio over the programming cable, with the window's retry rules
// (two automatic restarts by default) and no question at the end: a failed transfer exits 1. With
// --port given several times every radio is served at once, each port with its own transfer, watchdog
// and retries in the one event loop.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <map>
#include <set>

#include "cli/cli.h"
#include "cli/many_ports.h"
#include "cli/port_job.h"
#include "cli/stop_signals.h"
#include "files/auto_backup.h"
#include "files/backup_archives.h"
#include "files/backup_listing.h"
#include "files/image_file_io.h"
#include "link/stopped_transfer.h"
#include "platform/console.h"
#include "platform/file_calls.h"
#include "platform/native_names.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "serial/port_lock.h"
#include "serial/serial_adapter.h"

namespace zr::cli {
namespace {

extern const Command kRead, kWrite, kRestore;

const QString kStopHelp = QStringLiteral(
    "A transfer that stops after the first block leaves part of IN in the radio: the error line says so and\n"
    "names the backup this run made of that very radio (--read-first), or says that none is known. SIGINT,\n"
    "SIGTERM and SIGHUP stop the transfer, close the port, say what the radio holds and exit 130, 143 or 129.\n"
    "\n"
    "Several --port options (or --ports-from FILE) serve every radio at once, each judged on its own. The end\n"
    "is a table (port, serial, result, seconds) and, when some failed, a last line with the --port options\n"
    "to run just those again. --read-first reads each radio (with its automatic backup) just before writing.\n"
    "With several ports --trace FILE writes one file per port: FILE-<device>.txt.\n");

const QString kWriteHelp = QStringLiteral(
    "IN must hold a whole image whose six checksums, signalling address and counts (0 to 16 channels, a\n"
    "signalling section inside the image) hold; nothing is sent otherwise.\n"
    "The radio keeps its identity block (bytes 0-15; byte 16 comes from IN). It also keeps its own\n"
    "alignment (power x3, squelch level, maximum volume, deviation, oscillator) when IN was not read from\n"
    "this very radio (another serial number, a template, built-in data): the write first reads the radio's\n"
    "alignment blocks and puts them into what it sends, checksums sealed again. When the serial numbers\n"
    "match, IN is written as it is, unless IN is a template: the identity and alignment of the built-in\n"
    "image, as `zrtool new` writes it.\n"
    "--write-alignment writes IN's alignment into a radio it was not read from.\n") + kStopHelp;

const QString kRestoreHelp = QStringLiteral(
    "IN (a backup) goes into the radio exactly as it is, identity block and alignment included. Nothing is\n"
    "sent when its checksums, signalling address or counts do not hold, and nothing is written when its serial\n"
    "number is not the radio's (the radio is asked first): --force sends it anyway.\n") + kStopHelp;

// write and restore: the cable options, and those that guard the radio.
QList<QCommandLineOption> WriteOptions(bool write) {
    QList<QCommandLineOption> options =
        LinkOptions() << QCommandLineOption(QStringLiteral("read-first"),
                                            QStringLiteral("read the radio (with its automatic backup) just before writing"));
    if (write)
        return options
               << QCommandLineOption(QStringLiteral("force"),
                                     QStringLiteral("send IN even when its checksums, signalling address or counts do not hold"))
               << QCommandLineOption(QStringLiteral("write-alignment"),
                                     QStringLiteral("write IN's alignment trims into a radio IN was not read from"));
    return options << QCommandLineOption(
               QStringLiteral("force"),
               QStringLiteral("send IN even when its checks do not hold or it is another radio's backup"));
}

struct LinkArgs {
    QStringList ports;
    int retries = 2;
    QString trace;
    QStringList traces; // the file of each port
};

// The ports of --port (repeated) and --ports-from, as far as they can be read.
QStringList PortsNamed(const Invocation& in, Result<QByteArray>* listFile = nullptr) {
    QStringList ports = in.parser->values(QStringLiteral("port"));
    if (in.isSet(QStringLiteral("ports-from"))) {
        auto read = ReadRegularFile(in.value(QStringLiteral("ports-from")), 64 * 1024);
        if (read)
            for (const std::string& p : PortsFromText(read->toStdString())) ports << QString::fromStdString(p);
        if (listFile) *listFile = std::move(read);
    }
    return ports;
}

// The ports of the command line; returns kOk or the exit code (a port list file that cannot be read
// fails). A port named twice, under one name or two, was refused with the other files' clashes.
int TakePorts(const Command& command, const Invocation& in, QStringList* ports) {
    Result<QByteArray> list = QByteArray();
    *ports = PortsNamed(in, &list);
    if (in.isSet(QStringLiteral("ports-from"))) {
        const QString file = in.value(QStringLiteral("ports-from"));
        if (!list) return Fail(QStringLiteral("%1: cannot read the port list: %2").arg(ShownName(file), ErrorText(list)));
        if (ports->isEmpty()) return UsageError(command, QStringLiteral("%1 names no port").arg(ShownName(file)));
    }
    if (ports->isEmpty()) return UsageError(command, QStringLiteral("--port DEV is required"));
    for (const QString& p : *ports)
        if (p.isEmpty()) return UsageError(command, QStringLiteral("--port needs a device"));
    return kOk;
}

QStringList TracePaths(const QStringList& ports, const QString& trace);

// The cable options of a parsed command line; returns kOk or the usage exit code.
int TakeLinkArgs(const Command& command, const Invocation& in, LinkArgs* out) {
    if (int code = TakePorts(command, in, &out->ports); code != kOk) return code;
    if (in.isSet(QStringLiteral("retries"))) {
        bool ok = false;
        out->retries = in.value(QStringLiteral("retries")).toInt(&ok);
        if (!ok || out->retries < 0 || out->retries > 99)
            return UsageError(command, QStringLiteral("--retries takes a number from 0 to 99"));
    }
    out->trace = in.value(QStringLiteral("trace"));
    out->traces = TracePaths(out->ports, out->trace);
    return kOk;
}

// A bar on stderr while the transfer runs, only when stderr is a terminal.
class ProgressLine {
public:
    explicit ProgressLine(const char* label) : label_(label), shown_(StderrIsTerminal()) {}
    ~ProgressLine() { End(); }
    void Show(double value) {
        if (!shown_) return;
        const int width = 40;
        const int filled = static_cast<int>(value / 100 * width);
        std::fprintf(stderr, "\r%s [%s%s] %3d%%", label_, std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), static_cast<int>(value));
        std::fflush(stderr);
        open_ = true;
    }
    void Note(const QString& text) {
        End();
        std::fprintf(stderr, "zrtool: %s\n", qUtf8Printable(text));
    }
    void End() {
        if (open_) std::fputc('\n', stderr);
        open_ = false;
    }

private:
    const char* label_;
    bool shown_;
    bool open_ = false;
};

// One line per port on stderr, redrawn in place while the transfers run (on a terminal only): the
// port, what it does, its bar, and at its end the result.
class Board {
public:
    explicit Board(const std::vector<std::unique_ptr<PortJob>>& jobs) : jobs_(jobs) {
        for (const auto& j : jobs) width_ = std::max<int>(width_, ShownName(j->order().port).size());
        columns_ = TerminalColumns();
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] { draw(); });
        timer_.start();
        draw();
    }
    void draw() {
        if (drawn_) std::fprintf(stderr, "\x1b[%zuA", jobs_.size());
        for (size_t i = 0; i < jobs_.size(); ++i) {
            const PortJob& j = *jobs_[i];
            QString text = ShownName(j.order().port).leftJustified(width_) + QStringLiteral("  ");
            if (j.isDone()) {
                text += j.end().summary;
            } else {
                const int width = 30, filled = static_cast<int>(j.progress() / 100 * width);
                text += QStringLiteral("%1 [%2%3] %4%").arg(j.phase().leftJustified(7), QString(filled, QLatin1Char('#')),
                                                             QString(width - filled, QLatin1Char('.')))
                            .arg(static_cast<int>(j.progress()), 3);
                if (j.end().restarts > 0) text += QStringLiteral("  (restarted %1x)").arg(j.end().restarts);
            }
            // A line that wraps would throw off the cursor's way back up.
            if (text.size() > columns_ - 1) text = text.left(columns_ - 4) + QStringLiteral("...");
            std::fprintf(stderr, "\r%s\x1b[K\n", qUtf8Printable(text));
        }
        std::fflush(stderr);
        drawn_ = true;
    }
    void stop() {
        timer_.stop();
        draw();
    }

private:
    const std::vector<std::unique_ptr<PortJob>>& jobs_;
    QTimer timer_;
    int width_ = 0;
    int columns_ = 80;
    bool drawn_ = false;
};

// Runs every port's job in one event loop and reports. One port speaks as zrtool always has; several
// add the port to every line, a table at the end and the ports to run again.
int RunPorts(std::vector<JobOrder> orders, StopSignals& stopper, const char* label) {
    const bool many = orders.size() > 1;
    const bool terminal = StderrIsTerminal();
    std::set<std::string> taken; // file names given in the folder so far, in the order the radios finish
    std::vector<std::unique_ptr<PortJob>> jobs;
    std::vector<QStringList> notes(orders.size());
    QEventLoop loop;
    size_t left = orders.size();
    ProgressLine bar(label);
    std::unique_ptr<Board> board;

    auto say = [](const PortJob& job, bool prefix, const QStringList& before) {
        const QString port = prefix ? ShownName(job.order().port) + QStringLiteral(": ") : QString();
        for (const QString& n : before) std::fprintf(stderr, "zrtool: %s%s\n", qUtf8Printable(port), qUtf8Printable(n));
        // A port refusal runs over several lines: each carries the port.
        const QString line = QString(job.end().line).replace(QStringLiteral("\nzrtool: "), "\nzrtool: " + port);
        if (job.end().ok)
            Done(port + line);
        else
            std::fprintf(stderr, "zrtool: %s%s\n", qUtf8Printable(port), qUtf8Printable(line));
        std::fflush(stderr);
    };

    for (size_t i = 0; i < orders.size(); ++i) {
        const QString port = orders[i].port;
        auto job = std::make_unique<PortJob>(
            std::move(orders[i]), stopper.stop(), [&stopper] { return stopper.stopped(); },
            [&taken, port](const QString& serial) {
                const std::string name = RadioFileName(serial.toStdString(), port.toStdString(), taken);
                taken.insert(name);
                return QString::fromStdString(name);
            });
        PortJob* j = job.get();
        if (!many) {
            QObject::connect(j, &PortJob::progressed, [&bar](double v) { bar.Show(v); });
            QObject::connect(j, &PortJob::note, [&bar](const QString& text, bool) { bar.Note(text); });
        } else {
            QObject::connect(j, &PortJob::note, [&, i](const QString& text, bool restart) {
                if (!restart) notes[i] << text; // restarts: counted by the job, shown on the board and in the table
            });
        }
        QObject::connect(j, &PortJob::done, &loop, [&, j, i] {
            if (many && !terminal) say(*j, true, notes[i]); // in a pipe, each port's lines as it ends
            if (--left == 0) loop.quit();
        });
        jobs.push_back(std::move(job));
    }
    if (many && terminal) board = std::make_unique<Board>(jobs);
    for (auto& j : jobs) j->start();
    if (left > 0) loop.exec();
    bar.End();
    if (board) board->stop();

    const int failedCode = stopper.stopped() ? stopper.exitStatus() : int(kFailed);
    if (!many) {
        say(*jobs[0], false, {});
        return jobs[0]->end().ok ? kOk : failedCode;
    }
    if (terminal)
        for (size_t i = 0; i < jobs.size(); ++i) say(*jobs[i], true, notes[i]);
    std::vector<PortRow> rows;
    std::vector<std::string> failed;
    for (const auto& j : jobs) {
        rows.push_back({ShownName(j->order().port).toStdString(), j->end().serial.isEmpty() ? "-" : j->end().serial.toStdString(),
                        j->end().summary.toStdString(), j->end().seconds});
        if (!j->end().ok) failed.push_back(ShownName(j->order().port).toStdString());
    }
    std::printf("\n%s", PortTable(rows).c_str());
    std::fflush(stdout);
    if (failed.empty()) return kOk;
    std::fprintf(stderr, "zrtool: %s\n", RerunLine(failed, static_cast<int>(jobs.size())).c_str());
    return failedCode;
}

// The trace file of each port: as given for one port, one file per port for several.
QStringList TracePaths(const QStringList& ports, const QString& trace) {
    QStringList out;
    std::map<std::string, int> lastParts;
    for (const QString& p : ports) ++lastParts[PortLastPart(p.toStdString())];
    for (int i = 0; i < ports.size(); ++i) {
        if (trace.isEmpty()) {
            out << QString();
            continue;
        }
        // As bytes: a name that is not UTF-8 stays itself.
        const std::string port = ports[i].toStdString();
        out << NameFromNative(QByteArray::fromStdString(TracePathForPort(NativeName(trace).toStdString(), port, i,
                                                                         ports.size(), lastParts[PortLastPart(port)] > 1)));
    }
    return out;
}

// read saves into a folder: one given with a trailing slash or already there, or radios from several ports.
bool ReadsIntoFolder(const QString& target, int portCount) {
    return portCount > 1 || target.endsWith(QLatin1Char('/')) || target.endsWith(QDir::separator()) ||
           file_calls::IsFolder(target);
}

// Every file read, write and restore touch: the ports, the port list, the trace of each port, IN or
// OUT (or the folder DIR), and the backup folder when the command writes a backup.
std::vector<CommandFile> LinkFiles(const Invocation& in, TransferKind kind) {
    std::vector<CommandFile> files;
    const auto add = [&files](const char* role, const QString& shown, FileUse use) -> CommandFile& {
        CommandFile& f = files.emplace_back();
        f.role = role;
        f.shown = ShownName(shown).toStdString();
        f.path = NativeName(shown).toStdString();
        f.use = use;
        return f;
    };
    const QStringList ports = PortsNamed(in);
    for (const QString& p : ports) add("the port", p, FileUse::Write).path = NativeName(PortDevicePath(p)).toStdString();
    if (in.isSet(QStringLiteral("ports-from"))) add("the port list", in.value(QStringLiteral("ports-from")), FileUse::Read);
    for (const QString& t : TracePaths(ports, in.value(QStringLiteral("trace"))))
        if (!t.isEmpty()) add("the trace", t, FileUse::Write).notAnImage = true;
    const QString target = in.args.value(0);
    if (!target.isEmpty()) {
        if (kind != TransferKind::Read)
            add("IN", target, FileUse::Read);
        else if (!ReadsIntoFolder(target, int(ports.size())))
            add("OUT", target, FileUse::Write);
        else
            add("DIR", target, FileUse::Folder).makes = [](std::string_view name) {
                return FormatOfName(name) == ImageFileFormat::Rox;
            };
    }
    const bool backup = kind == TransferKind::Read ? !in.isSet(QStringLiteral("no-backup"))
                                                   : in.isSet(QStringLiteral("read-first"));
    if (backup)
        add("the backup folder", BackupFolder(), FileUse::Folder).makes = [](std::string_view name) {
            return TimeOfBackupName(name).has_value() || name == kBackupExplanationFile;
        };
    return files;
}

int ReadCommand(const Invocation& in) {
    LinkArgs link;
    const QStringList& args = in.args;
    const bool noBackup = in.isSet(QStringLiteral("no-backup"));
    if (int code = TakeLinkArgs(kRead, in, &link); code != kOk) return code;
    if (args.size() != 1) return UsageError(kRead, QStringLiteral("expects one file name OUT (or a folder DIR)"));
    const QString target = args[0];
    const bool exists = file_calls::Exists(target);
    // A folder: each radio saved under its serial number. One port may read into a file.
    const bool intoDir = ReadsIntoFolder(target, int(link.ports.size()));
    if (intoDir) {
        if (exists && !file_calls::IsFolder(target))
            return UsageError(kRead, QStringLiteral("read into a folder DIR: %1 is not one").arg(ShownName(target)));
        if (!exists && KnownEnding(target))
            return UsageError(kRead, QStringLiteral("with several ports, read takes a folder DIR, not a file name"));
        if (!exists && !file_calls::MakeFolders(target))
            return Fail(QStringLiteral("%1: cannot create the folder; no radio was touched").arg(ShownName(target)));
    } else if (!KnownEnding(target)) {
        return UsageError(kRead, QStringLiteral("OUT must end in .Pex or .Rox; a folder DIR ends in /"));
    }
    const QStringList& traces = link.traces;
    std::vector<JobOrder> orders;
    for (int i = 0; i < link.ports.size(); ++i) {
        JobOrder s;
        s.kind = TransferKind::Read;
        s.port = link.ports[i];
        s.retries = link.retries;
        s.trace = traces[i];
        s.noBackup = noBackup;
        if (intoDir)
            s.dir = target;
        else
            s.out = target;
        orders.push_back(std::move(s));
    }
    StopSignals stopper;
    return RunPorts(std::move(orders), stopper, "read ");
}

int WriteOrRestore(const Command& command, TransferKind kind, const Invocation& in) {
    LinkArgs link;
    const QStringList& args = in.args;
    const bool force = in.isSet(QStringLiteral("force"));
    const bool readFirst = in.isSet(QStringLiteral("read-first"));
    const bool writeAlignment = kind == TransferKind::Write && in.isSet(QStringLiteral("write-alignment"));
    if (int code = TakeLinkArgs(command, in, &link); code != kOk) return code;
    if (args.size() != 1) return UsageError(command, QStringLiteral("expects one file name IN"));
    const auto loaded = LoadImageArgument(args[0]); // refuses anything but a whole image
    if (!loaded) return Fail(ErrorText(loaded));
    const Image& image = *loaded;
    const bool write = kind == TransferKind::Write;

    // The radio checks none of this itself: a damaged image would go in and leave it unusable.
    if (const ChecksumReport checks = CheckImage(image); !checks.allHold()) {
        const std::string failing = FailingChecks(checks);
        const bool one = FailingCheckList(checks).size() == 1;
        if (!force)
            return Fail(QStringLiteral("%1: not sent, the radio would not accept it: %2 do%3 not hold "
                                       "(--force sends it anyway)")
                            .arg(ShownName(args[0]), QString::fromStdString(failing),
                                 one ? QStringLiteral("es") : QString()));
        std::fprintf(stderr, "zrtool: warning: --force: sending %s although %s do%s not hold\n", qUtf8Printable(ShownName(args[0])),
                     failing.c_str(), one ? "es" : "");
    }

    const QStringList& traces = link.traces;
    std::vector<JobOrder> orders;
    for (int i = 0; i < link.ports.size(); ++i) {
        JobOrder s;
        s.kind = kind;
        s.port = link.ports[i];
        s.retries = link.retries;
        s.trace = traces[i];
        s.readFirst = readFirst;
        s.writeAlignment = writeAlignment;
        s.otherRadio = kind == TransferKind::Restore && force;
        s.image = image;
        s.inName = args[0];
        orders.push_back(std::move(s));
    }
    StopSignals stopper;
    return RunPorts(std::move(orders), stopper, write ? "write" : "restore");
}

const Command kRead{
    QStringLiteral("read"), QStringLiteral("read --port DEV [--port DEV ...] OUT|DIR [--no-backup]"),
    QStringLiteral("read the radio into OUT (.Pex or .Rox), or radios into DIR, and keep automatic backups"),
    QStringLiteral(
        "The backup goes to the backup folder (ZRPROG_BACKUP_DIR, else ~/ZR18 or D:\\ZR18), named by the time\n"
        "of the read. OUT and the backup are written only after a complete read.\n"
        "Several --port options (or --ports-from FILE) read every radio at once into the folder DIR, each as\n"
        "<serial>.Rox (a second radio with the same serial number gets its port in the name), each with its\n"
        "own backup. The end is a table (port, serial, result, seconds) and, when some failed, a last line\n"
        "with the --port options to run just those again. With one port, a DIR that ends in / is a folder\n"
        "too (made when missing).\n"),
    LinkOptions() << QCommandLineOption(QStringLiteral("no-backup"),
                                        QStringLiteral("do not write the automatic backup archive")),
    [](const Invocation& in) { return ReadCommand(in); },
    [](const Invocation& in) { return LinkFiles(in, TransferKind::Read); }};

const Command kWrite{
    QStringLiteral("write"),
    QStringLiteral("write --port DEV [--port DEV ...] IN [--read-first] [--force] [--write-alignment]"),
    QStringLiteral("write the image in IN into the radio; the radio keeps its identity block and its alignment"),
    kWriteHelp, WriteOptions(true),
    [](const Invocation& in) { return WriteOrRestore(kWrite, TransferKind::Write, in); },
    [](const Invocation& in) { return LinkFiles(in, TransferKind::Write); }};

const Command kRestore{
    QStringLiteral("restore"), QStringLiteral("restore --port DEV [--port DEV ...] IN [--read-first] [--force]"),
    QStringLiteral("write IN (a backup) into the radio unchanged, identity block included"),
    kRestoreHelp, WriteOptions(false),
    [](const Invocation& in) { return WriteOrRestore(kRestore, TransferKind::Restore, in); },
    [](const Invocation& in) { return LinkFiles(in, TransferKind::Restore); }};

const Registrar registerRead{kRead}, registerWrite{kWrite}, registerRestore{kRestore};

} // namespace
} // namespace zr::cli
