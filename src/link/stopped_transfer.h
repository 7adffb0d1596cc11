// What to say about the radio after a write or restore that did not finish: whether it still holds what
// it held, or part of the new image, and which automatic backup brings it back. Shared by the window,
// zrtool and anything that writes radios.
#pragma once

#include <string>
#include <string_view>

#include "image/sections.h" // FailingChecks
#include "image/tones.h"
#include "link/transfer.h"

namespace zr {

struct StoppedTransfer {
    TransferKind kind = TransferKind::Write;
    int blocksWritten = 0;   // ProgramWrite frames sent; the radio may have taken every one of them
    // The backup this run made of this very radio (BackupOfThisRadio), empty when none is known. Never a
    // backup found by serial number alone: two radios can share one, and an old backup is not this run's.
    std::string runBackup;
};

// Empty for a read (a read never changes the radio). Otherwise one or two sentences, ready to follow the
// reason of the failure or the abort message.
std::string StoppedTransferText(const StoppedTransfer& stopped, Language lang);

} // namespace zr
