#include "link/transfer.h"


// g++ 12 warns of uninitialised strings inside std::variant when a vector of them grows: a known false
// positive of that compiler.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "image/hex.h"
#include "image/radio_model.h"
#include "image/sections.h"
#include "link/frame.h"
#include "link/link_messages.h"

namespace zr {

namespace {
constexpr double kBlockBarStep = 90.0 / kBlockCount;
constexpr int kWatchdogTicks = 2; // a step fails after two 500 ms ticks without its reply
} // namespace

TransferMachine::TransferMachine(TransferKind kind, std::string image, TransferOptions options)
    : kind_(kind), options_(std::move(options)), image_(std::move(image)) {}

Result<void> TransferMachine::CheckStart() const {
    if (kind_ == TransferKind::Read) return Ok();
    if (!IsValidImage(image_)) return Fail("the image is not 1024 hexadecimal digits; nothing was sent");
    if (kind_ == TransferKind::Write) return CheckWriteOrder(options_.write);
    return Ok();
}

TransferEvents TransferMachine::Start() {
    if (auto check = CheckStart(); !check) return {TransferRefused{check.error()}};
    if (kind_ == TransferKind::Read)
        transferImage_.clear();
    else
        transferImage_ = *NormalizeImage(image_);
    restartsLeft_ = options_.autoRetries;
    blocksWritten_ = 0;
    radioIdentity_.clear();
    radioHead_.clear();
    return StartTransfer();
}

TransferEvents TransferMachine::StartTransfer() {
    TransferEvents out;
    // Every attempt judges the radio afresh: the cable may have been moved to another radio meanwhile.
    if (kind_ != TransferKind::Read) transferImage_ = *NormalizeImage(image_);
    headRead_.clear();
    readingHead_ = false;
    alignment_ = AlignmentWrite::AsIs;
    if (options_.watchdog) ArmWatchdog(out);
    rxHex_.clear();
    stall_ = Stall::None;
    out.push_back(SetLine{kSlowLine});
    step_ = 1;
    bar_ = 0;
    out.push_back(ProgressChange{0, false});
    blockCounter_ = kFirstBlock;
    Send(out, Command::StartProgram);
    return out;
}

void TransferMachine::ArmWatchdog(TransferEvents& out) {
    watchdogTicks_ = kWatchdogTicks;
    watchdogOn_ = true;
    out.push_back(WatchdogChange{true});
}

void TransferMachine::Send(TransferEvents& out, Command c) {
    std::string text;
    if (c == Command::ProgramWrite)
        text = CommandText(c, blockCounter_, BlockDigits(transferImage_, blockCounter_));
    else
        text = CommandText(c, blockCounter_);
    if (c == Command::ProgramRead || c == Command::ProgramWrite) ++blockCounter_;
    if (c == Command::ProgramWrite && blockCounter_ - kFirstBlock > blocksWritten_)
        blocksWritten_ = blockCounter_ - kFirstBlock;
    SendFrame frame{c, text, FrameBytes(text)};
    lastFrameHex_.clear();
    AppendRxHex(lastFrameHex_, frame.bytes);
    awaiting_ = c;
    out.push_back(std::move(frame));
}

void TransferMachine::SendNextBlock(TransferEvents& out) {
    Send(out, kind_ == TransferKind::Read || readingHead_ ? Command::ProgramRead : Command::ProgramWrite);
}

void TransferMachine::BeginWrites(TransferEvents& out) {
    readingHead_ = false;
    if (kind_ == TransferKind::Write) {
        // The policy works on bytes; the wire speaks digits. Both were checked whole before (the image at
        // Start, the head block by block), so neither conversion can fail here.
        const auto head = HexToBytes(headRead_);
        WritePlan plan = PlanWrite(*Image::FromText(transferImage_), options_.write, *head);
        transferImage_ = plan.image.hex();
        alignment_ = plan.alignment;
    }
    // What the radio held before this user start wrote anything: an attempt after a restart may find
    // part of the new image there already.
    if (blocksWritten_ == 0) radioHead_ = headRead_;
    out.push_back(AlignmentDecided{alignment_, headRead_, transferImage_});
    blockCounter_ = kFirstBlock;
    SendNextBlock(out);
}

void TransferMachine::SetBar(TransferEvents& out, double value) {
    bar_ = value;
    out.push_back(ProgressChange{value, kind_ != TransferKind::Restore});
}

bool TransferMachine::TakeBlock(std::string* block) {
    // Bytes ahead of the echo of our own frame (the tail of an over-long earlier reply) would shift the
    // data; bytes outside 0x30-0x3F are not digits. Either way nothing is taken and the step is left to
    // the watchdog.
    if (!rxHex_.starts_with(lastFrameHex_)) {
        stall_ = Stall::OutOfStep;
        return false;
    }
    // A reply longer than 47 bytes in the same batch: a byte was doubled somewhere, and where the data
    // sits can no longer be known.
    if (rxHex_.size() != size_t(Info(awaiting_).waitChars)) {
        stall_ = Stall::OutOfStep;
        return false;
    }
    *block = BlockDataFromReply(rxHex_);
    if (block->empty()) {
        stall_ = Stall::BadData;
        return false;
    }
    return true;
}

TransferEvents TransferMachine::Received(std::span<const uint8_t> bytes) {
    if (step_ == 0) return {}; // finished or stopped: nothing of it is waiting for bytes
    AppendRxHex(rxHex_, bytes);
    const CommandInfo& info = Info(awaiting_);
    const int length = static_cast<int>(rxHex_.size());
    if (info.exactLength ? length != info.waitChars : length < info.waitChars) return {};

    TransferEvents out;
    const bool arm = options_.watchdog && step_ != 6;
    switch (step_) {
    case 1:
        if (arm) ArmWatchdog(out);
        rxHex_.clear();
        step_ = 2;
        SetBar(out, 2);
        Send(out, Command::ReadModel);
        break;
    case 2:
        if (kind_ != TransferKind::Read) {
            // The identity block goes into a written radio: taken only as TakeBlock allows.
            std::string header;
            if (!TakeBlock(&header)) return {};
            radioIdentity_ = header;
            if (kind_ == TransferKind::Restore) {
                if (auto refused = RefuseBackup(transferImage_, options_.write, header)) {
                    step_ = 0;
                    otherRadioRefused_ = true;
                    watchdogOn_ = false;
                    if (options_.watchdog) out.push_back(WatchdogChange{false});
                    out.push_back(TransferRefused{*refused});
                    return out;
                }
            }
        }
        if (kind_ != TransferKind::Read) headRead_ = radioIdentity_;
        if (arm) ArmWatchdog(out);
        rxHex_.clear();
        step_ = 3;
        SetBar(out, 4);
        Send(out, Command::StartProgram);
        break;
    case 3:
        if (arm) ArmWatchdog(out);
        rxHex_.clear();
        step_ = 4;
        SetBar(out, 6);
        Send(out, Command::Rate9600);
        break;
    case 4:
        if (arm) ArmWatchdog(out);
        rxHex_.clear();
        out.push_back(SetLine{kFastLine});
        step_ = 5;
        SetBar(out, 8);
        // A write or restore first reads the radio's alignment blocks (the identity block came with
        // ReadModel): the rule needs them, and they tell which backup is this radio's should it stop.
        if (kind_ != TransferKind::Read) {
            readingHead_ = true;
            blockCounter_ = kAlignmentFirstBlock;
        }
        SendNextBlock(out);
        break;
    case 5:
        if (kind_ == TransferKind::Read || readingHead_) {
            std::string block;
            if (!TakeBlock(&block)) return {};
            (readingHead_ ? headRead_ : transferImage_) += block;
        }
        if (arm) ArmWatchdog(out);
        rxHex_.clear();
        if (readingHead_) {
            if (blockCounter_ > kAlignmentLastBlock)
                BeginWrites(out);
            else
                SendNextBlock(out);
            break;
        }
        SetBar(out, bar_ + kBlockBarStep);
        if (blockCounter_ >= kEndBlock) {
            step_ = 6;
            Send(out, Command::Rate1200);
        } else {
            SendNextBlock(out);
        }
        break;
    case 6:
        // The last block's alignment shows only here: a byte of its reply that came late leads this buffer.
        if (kind_ == TransferKind::Read && !rxHex_.starts_with(lastFrameHex_)) {
            stall_ = Stall::OutOfStep;
            return {};
        }
        rxHex_.clear();
        step_ = 0;
        watchdogOn_ = false;
        if (options_.watchdog) out.push_back(WatchdogChange{false});
        if (kind_ != TransferKind::Restore) SetBar(out, 100); // a restore leaves the bar at 98
        out.push_back(TransferFinished{transferImage_});
        break;
    }
    return out;
}

TransferEvents TransferMachine::WatchdogTick() {
    if (!watchdogOn_) return {};
    if (--watchdogTicks_ > 0) return {};
    watchdogOn_ = false;
    TransferEvents out{WatchdogChange{false}};
    const std::string reason = StallReason();
    if (restartsLeft_ >= 1) {
        --restartsLeft_;
        if (kind_ == TransferKind::Read) transferImage_.clear();
        out.push_back(Restarting{restartsLeft_, reason});
        for (auto& e : StartTransfer()) out.push_back(std::move(e));
    } else {
        // Stand still while the user is asked, so a late reply cannot move the transfer on meanwhile.
        step_ = 0;
        out.push_back(RetryQuestion{reason});
    }
    return out;
}

std::string TransferMachine::StallReason() const { return StallText(stallReport(), Language::English); }

StallReport TransferMachine::stallReport() const {
    using K = StallReport::Kind;
    StallReport r;
    r.command = Info(awaiting_).name;
    r.got = static_cast<int>(rxHex_.size() / 2);
    r.want = Info(awaiting_).waitChars / 2;
    r.readingAlignment = readingHead_;
    if (stall_ == Stall::BadData) r.kind = K::BadData;
    else if (stall_ == Stall::OutOfStep) r.kind = K::OutOfStep;
    else if (r.got == 0) r.kind = K::NoEcho;
    else if (rxHex_ == lastFrameHex_) r.kind = K::EchoOnly;
    else r.kind = r.got < r.want ? K::Short : K::Long;
    return r;
}

} // namespace zr
