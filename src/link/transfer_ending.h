// The one place that says what a read, write or restore that did not finish leaves in the radio. Every
// ending goes through it: a failure, a No to the retry question, an abort, Exit or a closed window while
// a transfer runs, a signal to zrprog or zrtool.
#pragma once

#include <QString>

#include "image/tones.h"
#include "link/transfer.h"

namespace zr {

struct TransferEnding {
    TransferKind kind = TransferKind::Write;
    int blocksWritten = 0;  // blocks sent before the transfer stopped
    QString radioIdentity;  // the radio's identity block as read at the start, empty when not read
};

// "The radio is unchanged ..." or "The radio now holds part of the image ... restore ...", naming the
// newest automatic backup of that radio in backupFolder. A read leaves the radio unchanged.
QString WhatTheRadioHolds(const TransferEnding& ending, const QString& backupFolder, Language lang);

} // namespace zr
