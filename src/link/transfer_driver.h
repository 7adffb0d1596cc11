// Runs a read, write or restore step machine over the serial adapter, with the 500 ms watchdog timer.
// The window and zrtool own what is shown; this only moves bytes, time and events.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "link/transfer.h"
#include "ui/result_text.h"

namespace zr {

class SerialAdapter;

class TransferDriver : public QObject {
    Q_OBJECT
public:
    static constexpr int kWatchdogIntervalMs = 500;

    explicit TransferDriver(SerialAdapter* port, QObject* parent = nullptr);
    ~TransferDriver() override;

    // A user start. Refuses an invalid image before the port is touched; opens the port when closed.
    // Fails when refused or when the port cannot be opened (portOpenFailed() tells which).
    Result<void> start(TransferKind kind, const QString& image = {}, const TransferOptions& options = {});
    bool portOpenFailed() const { return portOpenFailed_; }
    const SerialAdapter& port() const { return *port_; }

    // The answer to retryQuestion: true starts the same transfer afresh (restarts counted anew), false
    // closes the port and reports failed().
    void answerRetry(bool again);
    // Stops at once: timer off, port closed; nothing more is reported for this transfer.
    void abort();

    bool isRunning() const { return running_; }
    // Write/restore: blocks sent since the user start, across restarts and retries (0: radio unchanged).
    int blocksWritten() const;
    // The radio's identity block (32 digits) as read at the start of this transfer, empty if not read.
    QString radioIdentity() const;
    // The radio's bytes 0-95 as read before this transfer wrote its first block (any attempt), empty if
    // no attempt got that far.
    QString radioHead() const;
    const TransferMachine* machine() const { return machine_.get(); }
    // Why the last retryQuestion or lost port came, for the words of the question.
    const StallReport& stall() const { return stall_; }

signals:
    void progress(double value, bool withText);
    // Write/restore: the radio's alignment read, the rule applied; the blocks are about to be written.
    void alignmentDecided(zr::AlignmentWrite decision, const QString& transferImage);
    void restarting(int restartsLeft, const QString& reason);
    void finished(const QString& image);
    void retryQuestion(const QString& reason);
    void failed(const QString& reason);
    // A command could not be handed to the port: code 1-7 of the #00n messages, the command text and
    // the port's reason.
    void commandError(int code, const QString& commandText, const QString& reason);

private:
    Result<void> startAttempt(TransferKind kind, const QString& image, const TransferOptions& options, bool retry);
    void apply(TransferEvents events);
    void onReceived(const QByteArray& bytes);
    void onTick();
    void onPortLost(const QString& reason);

    SerialAdapter* port_;
    QTimer watchdog_;
    std::unique_ptr<TransferMachine> machine_;
    TransferKind kind_ = TransferKind::Read;
    QString image_;
    TransferOptions options_;
    QString pendingReason_;
    StallReport stall_;
    bool portOpenFailed_ = false;
    bool running_ = false;
    bool asking_ = false;
    int earlierBlocks_ = 0;     // blocks written by attempts before a retry answered Yes
    QString earlierIdentity_;
    QString earlierHead_;
    unsigned generation_ = 0; // a start or abort from a slot ends the processing of older events
};

} // namespace zr
