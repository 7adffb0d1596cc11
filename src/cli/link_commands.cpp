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

SessionResult Transfer(const LinkArgs& link, SessionOptions options, const char* label) {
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
    const SessionResult r = Transfer(link, options, "read ");
    if (!r.ok) return Fail(QStringLiteral("read failed: ") + r.error);

    if (r.backup && !r.backup->ok)
        std::fprintf(stderr, "zrtool: warning: no automatic backup: %s\n", qPrintable(r.backup->error));
    const QString why = SaveImageFile(out, r.image.toStdString());
    if (!why.isEmpty()) {
        const QString kept = r.backup && r.backup->ok ? QStringLiteral(" (the image is kept in ") + r.backup->path + ")"
                                                      : QString();
        return Fail(QStringLiteral("read OK but %1 was not written: %2%3").arg(out, why, kept));
    }
    Done(QStringLiteral("read OK: ") + out +
         (r.backup && r.backup->ok ? QStringLiteral(" (backup ") + r.backup->path + ")" : QString()));
    return kOk;
}

int WriteOrRestore(const Command& command, TransferKind kind, const Invocation& in) {
    LinkArgs link;
    const QStringList& args = in.args;
    if (int code = TakeLinkArgs(command, in, &link); code != kOk) return code;
    if (args.size() != 1) return UsageError(command, QStringLiteral("expects one file name IN"));
    int code = kOk;
    const std::string image = LoadImageOrFail(args[0], &code); // refuses anything but a whole image
    if (code != kOk) return code;

    SessionOptions options;
    options.kind = kind;
    options.image = QString::fromStdString(image);
    const bool write = kind == TransferKind::Write;
    const SessionResult r = Transfer(link, options, write ? "write" : "restore");
    if (!r.ok) return Fail(QString::fromLatin1(write ? "write failed: " : "restore failed: ") + r.error);
    Done(QString::fromLatin1(write ? "write OK: " : "restore OK: ") + args[0]);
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
    QStringLiteral("write"), QStringLiteral("write --port DEV IN"),
    QStringLiteral("write the image in IN into the radio; the radio keeps its identity block"),
    QStringLiteral("IN must hold a whole image; nothing is sent otherwise.\n"), LinkOptions(),
    [](const Invocation& in) { return WriteOrRestore(kWrite, TransferKind::Write, in); }};

const Command kRestore{
    QStringLiteral("restore"), QStringLiteral("restore --port DEV IN"),
    QStringLiteral("write IN (a backup) into the radio unchanged, identity block included"),
    QStringLiteral("IN must hold a whole image; nothing is sent otherwise.\n"), LinkOptions(),
    [](const Invocation& in) { return WriteOrRestore(kRestore, TransferKind::Restore, in); }};

const Registrar registerRead{kRead}, registerWrite{kWrite}, registerRestore{kRestore};

} // namespace
} // namespace zr::cli
