#include "link/transfer_ending.h"

#include "link/stopped_transfer.h"

namespace zr {

QString WhatTheRadioHolds(const TransferEnding& ending, Language lang) {
    StoppedTransfer stopped;
    // A read sends no block: the radio holds what it held.
    stopped.kind = ending.kind == TransferKind::Read ? TransferKind::Write : ending.kind;
    stopped.blocksWritten = ending.kind == TransferKind::Read ? 0 : ending.blocksWritten;
    if (stopped.blocksWritten > 0) stopped.runBackup = ending.runBackup;
    return QString::fromStdString(StoppedTransferText(stopped, lang));
}

} // namespace zr
