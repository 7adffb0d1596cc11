// zrtool read, write, restore: the radio over the programming cable, with the window's retry rules
// (two automatic restarts by default) and no question at the end: a failed transfer exits 1.
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "cli/cli.h"
#include "files/backup_listing.h"
#include "files/image_file_io.h"
#include "link/auto_backup.h"
#include "link/serial_adapter.h"
#include "link/stopped_transfer.h"
#include "link/transfer_session.h"

namespace zr::cli {
namespace {

extern const Command kRead, kWrite, kRestore;

const QString kWriteHelp = QStringLiteral(
    "IN must hold a whole image whose six checksums and signalling address hold; nothing is sent otherwise.\n"
    "A transfer that stops after the first block leaves part of IN in the radio: the error line says so and\n"
    "names the newest automatic backup of that radio. SIGINT, SIGTERM and SIGHUP stop the transfer, close the\n"
    "port, say what the radio holds and exit 130, 143 or 129.\n");

// write and restore: the cable options, and the two that guard the radio.
QList<QCommandLineOption> WriteOptions() {
    return LinkOptions()
           << QCommandLineOption(QStringLiteral("read-first"),
                                 QStringLiteral("read the radio (with its automatic backup) just before writing"))
           << QCommandLineOption(QStringLiteral("force"),
                                 QStringLiteral("send IN even when its checksums or signalling address do not hold"));
}

struct LinkArgs {
    QString port;
    int retries = 2;
    QString trace;
};

// The cable options of a parsed command line; returns kOk or the usage exit code.
int TakeLinkArgs(const Command& command, const Invocation& in, LinkArgs* out) {
    out->port = in.value(QStringLiteral("port"));
    if (out->port.isEmpty()) return UsageError(command, QStringLiteral("--port DEV is required"));
    if (in.isSet(QStringLiteral("retries"))) {
        bool ok = false;
        out->retries = in.value(QStringLiteral("retries")).toInt(&ok);
        if (!ok || out->retries < 0 || out->retries > 99)
            return UsageError(command, QStringLiteral("--retries takes a number from 0 to 99"));
    }
    out->trace = in.value(QStringLiteral("trace"));
    return kOk;
}

// SIGINT, SIGTERM and SIGHUP during a transfer: the handler only writes the signal's number into a
// socket pair; the event loop reads it, stops the transfer and closes the port, so the caller can say what
// the radio now holds before exiting 128 + the signal.
class SignalStop {
public:
    SignalStop() {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) return;
        writeFd_ = fds_[0];
        notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, &stop_);
        QObject::connect(notifier_, &QSocketNotifier::activated, &stop_, [this] {
            unsigned char sig = 0;
            if (::read(fds_[1], &sig, 1) != 1 || caught_ != 0) return;
            caught_ = sig;
            emit stop_.requested(QStringLiteral("stopped by %1").arg(Name(sig)));
        });
        struct sigaction sa {};
        sa.sa_handler = &SignalStop::Handler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    }
    ~SignalStop() {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
        writeFd_ = -1;
        delete notifier_;
        if (fds_[0] >= 0) ::close(fds_[0]);
        if (fds_[1] >= 0) ::close(fds_[1]);
    }
    SessionStop* stop() { return &stop_; }
    int caught() const { return caught_; }
    static QString Name(int sig) {
        return sig == SIGINT ? QStringLiteral("SIGINT") : sig == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGHUP");
    }

private:
    static void Handler(int sig) {
        const unsigned char byte = static_cast<unsigned char>(sig);
        if (writeFd_ >= 0) {
            const ssize_t n = ::write(writeFd_, &byte, 1);
            (void)n; // a full pipe already holds a stop
        }
    }
    static inline volatile sig_atomic_t writeFd_ = -1;
    int fds_[2] = {-1, -1};
    SessionStop stop_;
    QSocketNotifier* notifier_ = nullptr;
    int caught_ = 0;
};

// A bar on stderr while the transfer runs, only when stderr is a terminal.
class ProgressLine {
public:
    explicit ProgressLine(const char* label) : label_(label), shown_(isatty(STDERR_FILENO)) {}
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
        std::fprintf(stderr, "zrtool: %s\n", qPrintable(text));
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

// traceCut: set when the trace could not be written whole; the transfer itself is not stopped by it.
// A write after --read-first appends to the read's trace instead of replacing it.
SessionResult Transfer(const LinkArgs& link, SessionOptions options, const char* label, SignalStop* stopper,
                       QString* traceCut, SerialTrace::Start start = SerialTrace::Start::Afresh) {
    SerialAdapter port;
    port.setPortName(link.port);
    SerialTrace trace;
    if (!link.trace.isEmpty()) {
        if (!trace.open(link.trace, start)) {
            SessionResult r;
            r.error = QStringLiteral("%1: cannot write the trace: %2").arg(link.trace, trace.error());
            return r;
        }
        port.setTrace(&trace);
    }
    ProgressLine bar(label);
    options.transfer.autoRetries = link.retries;
    options.onProgress = [&](double v) { bar.Show(v); };
    options.onRestart = [&](const QString& reason, int) { bar.Note(reason + QStringLiteral("; restarting")); };
    if (stopper) options.stop = stopper->stop();
    SessionResult r = RunTransfer(port, options);
    bar.End();
    if (!link.trace.isEmpty() && !trace.complete())
        *traceCut = QStringLiteral("the trace %1 is incomplete: %2").arg(link.trace, trace.error());
    // The refusal's lines say why and what to do; each gets zrtool's prefix like any other line.
    if (r.portError) r.error = QStringLiteral("cannot open the port: ") + r.error.replace(QStringLiteral("\n"), QStringLiteral("\nzrtool: "));
    return r;
}

int ReadCommand(const Invocation& in) {
    LinkArgs link;
    const QStringList& args = in.args;
    const bool noBackup = in.isSet(QStringLiteral("no-backup"));
    if (int code = TakeLinkArgs(kRead, in, &link); code != kOk) return code;
    if (args.size() != 1) return UsageError(kRead, QStringLiteral("expects one file name OUT"));
    const QString out = args[0];
    if (!KnownEnding(out))
        return UsageError(kRead, QStringLiteral("OUT must end in .Pex or .Rox"));

    AutoBackupWriter backup;
    SessionOptions options;
    options.kind = TransferKind::Read;
    options.backup = noBackup ? nullptr : &backup;
    SignalStop stopper;
    QString traceCut;
    const SessionResult r = Transfer(link, options, "read ", &stopper, &traceCut);
    if (!r.ok) {
        Fail(QStringLiteral("read failed: ") + r.error + QStringLiteral("; the radio is unchanged") +
             (traceCut.isEmpty() ? QString() : "; " + traceCut));
        return stopper.caught() ? 128 + stopper.caught() : kFailed;
    }

    if (r.backup && !r.backup->ok)
        std::fprintf(stderr, "zrtool: warning: no automatic backup: %s\n", qPrintable(r.backup->error));
    const QString why = SaveImageFile(out, r.image.toStdString());
    if (!why.isEmpty()) {
        const QString kept = r.backup && r.backup->ok ? QStringLiteral(" (the image is kept in ") + r.backup->path + ")"
                                                      : QString();
        return Fail(QStringLiteral("read OK but %1 was not written: %2%3").arg(out, why, kept));
    }
    if (!traceCut.isEmpty()) return Fail(QStringLiteral("read OK and %1 written, but %2").arg(out, traceCut));
    Done(QStringLiteral("read OK: ") + out +
         (r.backup && r.backup->ok ? QStringLiteral(" (backup ") + r.backup->path + ")" : QString()));
    return kOk;
}

// After a write or restore that did not finish: what the radio holds now and how to bring it back.
QString StoppedNote(const SessionResult& r, TransferKind kind) {
    StoppedTransfer stopped;
    stopped.kind = kind;
    stopped.blocksWritten = r.blocksWritten;
    if (r.blocksWritten > 0)
        stopped.newestBackup =
            NewestBackupOfSerial(AutoBackupWriter().folder(), SerialDigitsOf(r.radioIdentity.toStdString())).toStdString();
    QString text = QString::fromStdString(StoppedTransferText(stopped, Language::English));
    if (!text.isEmpty()) text[0] = text[0].toLower(); // it follows the reason on the same line
    return text;
}

int WriteOrRestore(const Command& command, TransferKind kind, const Invocation& in) {
    LinkArgs link;
    const QStringList& args = in.args;
    const bool force = in.isSet(QStringLiteral("force"));
    const bool readFirst = in.isSet(QStringLiteral("read-first"));
    if (int code = TakeLinkArgs(command, in, &link); code != kOk) return code;
    if (args.size() != 1) return UsageError(command, QStringLiteral("expects one file name IN"));
    int code = kOk;
    const std::string image = LoadImageOrFail(args[0], &code); // refuses anything but a whole image
    if (code != kOk) return code;
    const bool write = kind == TransferKind::Write;
    const char* verb = write ? "write" : "restore";

    // The radio checks none of this itself: a damaged image would go in and leave it unusable.
    if (const std::string failing = FailingChecks(image); !failing.empty()) {
        if (!force)
            return Fail(QStringLiteral("%1: not sent, the radio would not accept it: %2 do%3 not hold "
                                       "(--force sends it anyway)")
                            .arg(args[0], QString::fromStdString(failing),
                                 failing.find(',') == std::string::npos ? QStringLiteral("es") : QString()));
        std::fprintf(stderr, "zrtool: warning: --force: sending %s although %s do%s not hold\n", qPrintable(args[0]),
                     failing.c_str(), failing.find(',') == std::string::npos ? "es" : "");
    }

    SignalStop stopper;
    auto exitCode = [&] { return stopper.caught() ? 128 + stopper.caught() : int(kFailed); };
    if (readFirst) {
        AutoBackupWriter backup;
        SessionOptions read;
        read.kind = TransferKind::Read;
        read.backup = &backup;
        QString traceCut;
        const SessionResult r = Transfer(link, read, "read ", &stopper, &traceCut);
        if (!traceCut.isEmpty()) {
            Fail(QStringLiteral("%1 not started: %2; the radio is unchanged").arg(verb, traceCut));
            return exitCode();
        }
        if (!r.ok) {
            Fail(QStringLiteral("%1 not started: the read before it failed: %2; the radio is unchanged").arg(verb, r.error));
            return exitCode();
        }
        if (!r.backup || !r.backup->ok) {
            Fail(QStringLiteral("%1 not started: the radio's image could not be kept: %2; the radio is unchanged")
                     .arg(verb, r.backup ? r.backup->error : QString()));
            return exitCode();
        }
        std::fprintf(stderr, "zrtool: read first: the radio's image is kept in %s\n", qPrintable(r.backup->path));
    }

    SessionOptions options;
    options.kind = kind;
    options.image = QString::fromStdString(image);
    QString traceCut;
    const SessionResult r = Transfer(link, options, write ? "write" : "restore", &stopper, &traceCut,
                                     readFirst ? SerialTrace::Start::Append : SerialTrace::Start::Afresh);
    if (!r.ok) {
        Fail(QStringLiteral("%1 failed: %2; %3").arg(verb, r.error, StoppedNote(r, kind)) +
             (traceCut.isEmpty() ? QString() : "; " + traceCut));
        return exitCode();
    }
    if (!traceCut.isEmpty()) return Fail(QStringLiteral("%1 OK, but %2").arg(QLatin1String(verb), traceCut));
    Done(QStringLiteral("%1 OK: %2").arg(verb, args[0]));
    return kOk;
}

const Command kRead{
    QStringLiteral("read"), QStringLiteral("read --port DEV OUT [--no-backup]"),
    QStringLiteral("read the radio into OUT (.Pex or .Rox) and keep an automatic backup"),
    QStringLiteral(
        "The backup goes to the backup folder (ZRPROG_BACKUP_DIR, else ~/ZR18 or D:\\ZR18), named by the time\n"
        "of the read. OUT and the backup are written only after a complete read.\n"),
    LinkOptions() << QCommandLineOption(QStringLiteral("no-backup"),
                                        QStringLiteral("do not write the automatic backup archive")),
    [](const Invocation& in) { return ReadCommand(in); }};

const Command kWrite{
    QStringLiteral("write"), QStringLiteral("write --port DEV IN [--read-first] [--force]"),
    QStringLiteral("write the image in IN into the radio; the radio keeps its identity block"),
    kWriteHelp, WriteOptions(),
    [](const Invocation& in) { return WriteOrRestore(kWrite, TransferKind::Write, in); }};

const Command kRestore{
    QStringLiteral("restore"), QStringLiteral("restore --port DEV IN [--read-first] [--force]"),
    QStringLiteral("write IN (a backup) into the radio unchanged, identity block included"),
    kWriteHelp, WriteOptions(),
    [](const Invocation& in) { return WriteOrRestore(kRestore, TransferKind::Restore, in); }};

const Registrar registerRead{kRead}, registerWrite{kWrite}, registerRestore{kRestore};

} // namespace
} // namespace zr::cli
