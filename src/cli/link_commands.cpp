// zrtool read, write, restore: the radio over the programming cable, with the window's retry rules
// (two automatic restarts by default) and no question at the end: a failed transfer exits 1.
#include <cstdio>
#include <unistd.h>

#include "cli/cli.h"
#include "files/image_file_io.h"
#include "link/auto_backup.h"
#include "link/serial_adapter.h"
#include "link/transfer_session.h"

namespace zr::cli {
namespace {

extern const Command kRead, kWrite, kRestore;

const QString kCommonHelp = QStringLiteral(
    "  --port DEV     the serial device (COM3, /dev/ttyUSB0, or the path zrsim printed)\n"
    "  --retries N    automatic restarts of a stalled transfer before giving up (default 2)\n"
    "  --trace FILE   record every byte sent and received, with time and line speed\n");

struct LinkArgs {
    QString port;
    int retries = 2;
    QString trace;
};

// Takes the shared options out of args; returns kOk or the usage exit code.
int TakeLinkArgs(const Command& command, QStringList& args, LinkArgs* out) {
    bool bad = false;
    const auto port = TakeOption(args, QStringLiteral("--port"), &bad);
    const auto retries = TakeOption(args, QStringLiteral("--retries"), &bad);
    const auto trace = TakeOption(args, QStringLiteral("--trace"), &bad);
    if (bad) return UsageError(command, QStringLiteral("an option is missing its value"));
    if (!port || port->isEmpty()) return UsageError(command, QStringLiteral("--port DEV is required"));
    out->port = *port;
    if (retries) {
        bool ok = false;
        out->retries = retries->toInt(&ok);
        if (!ok || out->retries < 0 || out->retries > 99)
            return UsageError(command, QStringLiteral("--retries takes a number from 0 to 99"));
    }
    if (trace) out->trace = *trace;
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--"))) return UsageError(command, QStringLiteral("unknown option ") + a);
    return kOk;
}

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
SessionResult Transfer(const LinkArgs& link, SessionOptions options, const char* label, QString* traceCut) {
    SerialAdapter port;
    port.setPortName(link.port);
    SerialTrace trace;
    if (!link.trace.isEmpty()) {
        if (!trace.open(link.trace)) {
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
    SessionResult r = RunTransfer(port, options);
    bar.End();
    if (!link.trace.isEmpty() && !trace.complete())
        *traceCut = QStringLiteral("the trace %1 is incomplete: %2").arg(link.trace, trace.error());
    if (r.portError) r.error = QStringLiteral("cannot open %1: %2").arg(link.port, r.error);
    return r;
}

int ReadCommand(QStringList args) {
    LinkArgs link;
    const bool noBackup = TakeFlag(args, QStringLiteral("--no-backup"));
    if (int code = TakeLinkArgs(kRead, args, &link); code != kOk) return code;
    if (args.size() != 1) return UsageError(kRead, QStringLiteral("expects one file name OUT"));
    const QString out = args[0];
    if (!KnownEnding(out))
        return UsageError(kRead, QStringLiteral("OUT must end in .Pex or .Rox"));

    AutoBackupWriter backup;
    SessionOptions options;
    options.kind = TransferKind::Read;
    options.backup = noBackup ? nullptr : &backup;
    QString traceCut;
    const SessionResult r = Transfer(link, options, "read ", &traceCut);
    if (!r.ok) return Fail(QStringLiteral("read failed: ") + r.error + (traceCut.isEmpty() ? QString() : "; " + traceCut));

    if (r.backup && !r.backup->ok)
        std::fprintf(stderr, "zrtool: warning: no automatic backup: %s\n", qPrintable(r.backup->error));
    const QString why = SaveImageFile(out, r.image.toStdString());
    if (!why.isEmpty()) {
        const QString kept = r.backup && r.backup->ok ? QStringLiteral(" (the image is kept in ") + r.backup->path + ")"
                                                      : QString();
        return Fail(QStringLiteral("read OK but %1 was not written: %2%3").arg(out, why, kept));
    }
    if (!traceCut.isEmpty()) return Fail(QStringLiteral("read OK and %1 written, but %2").arg(out, traceCut));
    std::fprintf(stderr, "zrtool: read OK: %s%s\n", qPrintable(out),
                 r.backup && r.backup->ok ? qPrintable(QStringLiteral(" (backup ") + r.backup->path + ")") : "");
    return kOk;
}

int WriteOrRestore(const Command& command, TransferKind kind, QStringList args) {
    LinkArgs link;
    if (int code = TakeLinkArgs(command, args, &link); code != kOk) return code;
    if (args.size() != 1) return UsageError(command, QStringLiteral("expects one file name IN"));
    int code = kOk;
    const std::string image = LoadImageOrFail(args[0], &code); // refuses anything but a whole image
    if (code != kOk) return code;

    SessionOptions options;
    options.kind = kind;
    options.image = QString::fromStdString(image);
    const bool write = kind == TransferKind::Write;
    QString traceCut;
    const SessionResult r = Transfer(link, options, write ? "write" : "restore", &traceCut);
    if (!r.ok)
        return Fail(QString::fromLatin1(write ? "write failed: " : "restore failed: ") + r.error +
                    (traceCut.isEmpty() ? QString() : "; " + traceCut));
    if (!traceCut.isEmpty())
        return Fail(QStringLiteral("%1 OK, but %2").arg(QLatin1String(write ? "write" : "restore"), traceCut));
    std::fprintf(stderr, "zrtool: %s OK: %s\n", write ? "write" : "restore", qPrintable(args[0]));
    return kOk;
}

const Command kRead{
    QStringLiteral("read"), QStringLiteral("read --port DEV OUT [--no-backup]"),
    QStringLiteral("read the radio into OUT (.Pex or .Rox) and keep an automatic backup"),
    kCommonHelp + QStringLiteral(
        "  --no-backup    do not write the automatic backup archive\n"
        "The backup goes to the backup folder (ZRPROG_BACKUP_DIR, else ~/ZR18 or D:\\ZR18), named by the time\n"
        "of the read. OUT and the backup are written only after a complete read.\n"),
    [](const QStringList& args) { return ReadCommand(args); }};

const Command kWrite{
    QStringLiteral("write"), QStringLiteral("write --port DEV IN"),
    QStringLiteral("write the image in IN into the radio; the radio keeps its identity block"),
    kCommonHelp + QStringLiteral("IN must hold a whole image; nothing is sent otherwise.\n"),
    [](const QStringList& args) { return WriteOrRestore(kWrite, TransferKind::Write, args); }};

const Command kRestore{
    QStringLiteral("restore"), QStringLiteral("restore --port DEV IN"),
    QStringLiteral("write IN (a backup) into the radio unchanged, identity block included"),
    kCommonHelp + QStringLiteral("IN must hold a whole image; nothing is sent otherwise.\n"),
    [](const QStringList& args) { return WriteOrRestore(kRestore, TransferKind::Restore, args); }};

const Registrar registerRead{kRead}, registerWrite{kWrite}, registerRestore{kRestore};

} // namespace
} // namespace zr::cli
