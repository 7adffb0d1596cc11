// The read, write and restore transfers as step machines: received bytes and watchdog ticks go in,
// what the owner must do comes out as a list of events, in the order it must be done. No timer, port or
// window here; the Qt driver and the tests run the same machine.
//
//   step 1  StartProgram  =52  -> ReadModel      (1200 baud)
//   step 2  ReadModel     =120 -> StartProgram   (restore: a backup of another radio is refused here)
//   step 3  StartProgram  =52  -> Rate9600
//   step 4  Rate9600      =60  -> line to 9600, first ProgramRead (block 96; write/restore: block 97)
//   step 5  write/restore: ProgramRead 97-101 (the radio's alignment), the write policy, then ProgramWrite 96-127
//           read: ProgramRead 96-127; after the last block Rate1200
//   step 6  Rate1200      >=52 -> done
// (= exactly, >= at least that many received characters, echo included)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "image/result.h"
#include "image/write_policy.h"
#include "link/commands.h"

namespace zr {

enum class TransferKind { Read = 1, Write = 2, Restore = 3 };

struct TransferOptions {
    int autoRetries = 2;  // automatic restarts before the user is asked
    bool watchdog = true; // the recovery window restores without one
    WriteOrder write;     // write/restore: what the write policy needs besides the radio's bytes
};

struct SendFrame {
    Command command;
    std::string text; // without checksum, as the #00n messages show it
    std::vector<uint8_t> bytes;
};
struct SetLine {
    std::string settings; // "1200,e,7,1" / "9600,e,7,1"
};
struct WatchdogChange {
    bool armed; // true: (re)start the 500 ms timer from now; false: stop it
};
struct ProgressChange {
    double value;  // bar value 0-100
    bool withText; // the runner also shows the value as text (not at a start, not in a restore)
};
// Write/restore: the radio's bytes 0-95 have been read (identity and alignment); a write has applied the
// write policy to the image it is about to send.
struct AlignmentDecided {
    AlignmentWrite decision;    // a restore is always AsIs
    std::string radioHead;      // 192 digits: the radio as it was before this transfer wrote anything
    std::string transferImage;  // the whole image as it will be written
};
struct Restarting {
    int restartsLeft;
    std::string reason;
};
struct TransferFinished {
    std::string image; // read: the image received; write/restore: the image written
};
// Why a step got no usable answer, as data: the window and zrtool word it (StallText, StallAdvice).
struct StallReport {
    enum class Kind { NoEcho, EchoOnly, Short, Long, BadData, OutOfStep, PortLost };
    Kind kind = Kind::NoEcho;
    std::string command;          // the command's name
    int got = 0, want = 0;        // bytes received and expected, echo included
    bool readingAlignment = false; // a write or restore reading the radio's alignment: nothing written yet
    std::string systemReason;     // PortLost: the system's words
};

// Automatic restarts used up; the transfer stands still until the owner starts it again.
struct RetryQuestion {
    std::string reason;
};
// Nothing was written: the image to write is not a valid image, or the serial number is malformed (at the
// start); or a restore found a radio whose serial number is not the backup's (after ReadModel).
struct TransferRefused {
    std::string reason;
};

using TransferEvent = std::variant<SendFrame, SetLine, WatchdogChange, ProgressChange, AlignmentDecided, Restarting, TransferFinished, RetryQuestion, TransferRefused>;
using TransferEvents = std::vector<TransferEvent>;

class TransferMachine {
public:
    // image: the image to write or restore (line breaks allowed); ignored for a read.
    explicit TransferMachine(TransferKind kind, std::string image = {}, TransferOptions options = {});

    // Whether this transfer may start; why not (an invalid image or serial number).
    Result<void> CheckStart() const;
    // A user start: restarts counted afresh. Refuses an invalid image before anything is sent.
    TransferEvents Start();
    // One receive event: the bytes of one batch.
    TransferEvents Received(std::span<const uint8_t> bytes);
    // One 500 ms tick of the watchdog timer.
    TransferEvents WatchdogTick();

    TransferKind kind() const { return kind_; }
    int step() const { return step_; } // 1-6 while running, 0 when finished or stopped
    int blockCounter() const { return blockCounter_; }
    const std::string& transferImage() const { return transferImage_; }
    const std::string& rxHex() const { return rxHex_; }
    double bar() const { return bar_; }
    int restartsLeft() const { return restartsLeft_; }
    bool watchdogArmed() const { return watchdogOn_; }
    // Write/restore: ProgramWrite frames sent, the most of any attempt since Start. Above 0 the radio may
    // hold part of the image.
    int blocksWritten() const { return blocksWritten_; }
    // The 32 digits of the radio's identity block as it answered ReadModel (empty until it has).
    const std::string& radioIdentity() const { return radioIdentity_; }
    // Write/restore: the radio's bytes 0-95 as read before this user start wrote its first block (empty
    // until then).
    const std::string& radioHead() const { return radioHead_; }
    // Write: what the alignment rule decided for this radio (AsIs until the radio's head was read).
    AlignmentWrite alignment() const { return alignment_; }
    // Restore: stopped after ReadModel because the backup's serial number is not the radio's.
    bool otherRadioRefused() const { return otherRadioRefused_; }
    // Why the step waited for stalled (meaningful at a Restarting or RetryQuestion).
    StallReport stallReport() const;

private:
    enum class Stall { None, BadData, OutOfStep };

    TransferEvents StartTransfer();
    void ArmWatchdog(TransferEvents& out);
    void Send(TransferEvents& out, Command c);
    void SendNextBlock(TransferEvents& out);
    void SetBar(TransferEvents& out, double value);
    // The 32 digits of a block reply, when the exchange is in step and carries only digit bytes.
    bool TakeBlock(std::string* block);
    // Write/restore, after the last alignment block: the write policy applied, the writes begin at block 96.
    void BeginWrites(TransferEvents& out);
    std::string StallReason() const;

    TransferKind kind_;
    TransferOptions options_;
    std::string image_; // write/restore: the image as given, normalised at Start
    std::string transferImage_;
    std::string rxHex_;
    std::string lastFrameHex_;
    Command awaiting_ = Command::StartProgram;
    Stall stall_ = Stall::None;
    int step_ = 0;
    int blockCounter_ = kFirstBlock;
    int restartsLeft_ = 0;
    int watchdogTicks_ = 0;
    bool watchdogOn_ = false;
    double bar_ = 0;
    int blocksWritten_ = 0;
    std::string radioIdentity_;
    std::string radioHead_; // bytes 0-95 before this user start wrote its first block
    std::string headRead_;  // bytes 0-95 as the current attempt reads them
    bool readingHead_ = false; // write/restore in step 5: still reading blocks 97-101
    AlignmentWrite alignment_ = AlignmentWrite::AsIs;
    bool otherRadioRefused_ = false;
};

} // namespace zr
