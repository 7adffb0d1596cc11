// One user transfer run to its end, for callers without a window (zrtool, tests): no question is asked;
// when the automatic restarts are used up the transfer fails with the reason. RunTransfer waits for it in
// a local event loop; TransferSession runs it beside others in the caller's loop (many cables at once).
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "files/auto_backup.h"
#include "link/transfer.h"
#include "link/transfer_driver.h"

namespace zr {

class SerialAdapter;

// Stops a running session from outside (a signal to zrtool): the transfer ends at once, the port is
// closed and the session fails with the reason given.
class SessionStop : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void requested(const QString& reason);
};

struct SessionOptions {
    TransferKind kind = TransferKind::Read;
    QString image; // write/restore
    TransferOptions transfer;
    const AutoBackupWriter* backup = nullptr; // read: the automatic backup after success
    std::function<void(double value)> onProgress;
    std::function<void(const QString& reason, int restartsLeft)> onRestart;
    SessionStop* stop = nullptr;
};

struct SessionResult {
    bool ok = false;
    bool portError = false;           // the port could not be opened
    QString image;                    // read: the image received; write/restore: the image written
    QString error;                    // why it failed, one line
    std::optional<Result<QString>> backup; // the archive, read with a backup writer, after success
    int attempts = 0;
    bool stopped = false;   // ended by SessionStop
    int blocksWritten = 0;  // write/restore: blocks sent (above 0 after a failure: a half-written radio)
    QString radioIdentity;  // the radio's identity block as read at the start, empty if not read
    QString radioHead;      // write/restore: the radio's bytes 0-95 before anything was written, if read
    AlignmentWrite alignment = AlignmentWrite::AsIs; // write: what the alignment rule decided
};

// One transfer on one port, driven by the events of the caller's loop; finished() comes exactly once,
// also when the start is refused (then from the caller's loop, not from inside start()).
class TransferSession : public QObject {
    Q_OBJECT
public:
    TransferSession(SerialAdapter& port, SessionOptions options, QObject* parent = nullptr);
    void start();
    // Ends the transfer at once (timer off, port closed) and finishes with this reason, if still running.
    void stop(const QString& reason);
    const SessionResult& result() const { return result_; }
    bool isDone() const { return done_; }

signals:
    void finished(const zr::SessionResult& result);

private:
    void finish();

    SerialAdapter& port_;
    SessionOptions options_;
    TransferDriver driver_;
    SessionResult result_;
    QString commandErrors_;
    bool done_ = false;
};

SessionResult RunTransfer(SerialAdapter& port, const SessionOptions& options);

} // namespace zr
