// The one place that says what a read, write or restore that did not finish leaves in the radio. Every
// ending goes through it: a failure, a No to the retry question, an abort, Exit or a closed window while
// a transfer runs, a signal to zrprog or zrtool.
#pragma once

#include <QString>
#include <string>

#include "image/tones.h"
#include "link/transfer.h"

namespace zr {

struct TransferEnding {
    TransferKind kind = TransferKind::Write;
    int blocksWritten = 0;  // blocks sent before the transfer stopped
    // The backup this run made of this very radio (BackupOfThisRadio), empty when none is known.
    std::string runBackup;
};

// "The radio is unchanged ..." or "The radio now holds part of the image ... restore ...", naming the
// backup this run made of that radio, or saying that none is known. A read leaves the radio unchanged.
QString WhatTheRadioHolds(const TransferEnding& ending, Language lang);

} // namespace zr
