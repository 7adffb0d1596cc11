// One user transfer run to its end in a local event loop, for callers without a window (zrtool, tests):
// no question is asked; when the automatic restarts are used up the transfer fails with the reason.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "link/auto_backup.h"
#include "link/transfer.h"

namespace zr {

class SerialAdapter;

struct SessionOptions {
    TransferKind kind = TransferKind::Read;
    QString image; // write/restore
    TransferOptions transfer;
    const AutoBackupWriter* backup = nullptr; // read: the automatic backup after success
    std::function<void(double value)> onProgress;
    std::function<void(const QString& reason, int restartsLeft)> onRestart;
};

struct SessionResult {
    bool ok = false;
    bool portError = false;           // the port could not be opened
    QString image;                    // read: the image received; write/restore: the image written
    QString error;                    // why it failed, one line
    std::optional<BackupResult> backup; // read with a backup writer, after success
    int attempts = 0;
};

SessionResult RunTransfer(SerialAdapter& port, const SessionOptions& options);

} // namespace zr
