#include "link/transfer_driver.h"

#include <algorithm>

#include "link/link_messages.h"
#include "serial/serial_adapter.h"

namespace zr {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

TransferDriver::TransferDriver(SerialAdapter* port, QObject* parent) : QObject(parent), port_(port) {
    watchdog_.setInterval(kWatchdogIntervalMs);
    watchdog_.setTimerType(Qt::PreciseTimer);
    connect(&watchdog_, &QTimer::timeout, this, &TransferDriver::onTick);
    connect(port_, &SerialAdapter::received, this, &TransferDriver::onReceived);
    connect(port_, &SerialAdapter::portLost, this, &TransferDriver::onPortLost);
}

TransferDriver::~TransferDriver() = default;

Result<void> TransferDriver::start(TransferKind kind, const QString& image, const TransferOptions& options) {
    return startAttempt(kind, image, options, false);
}

int TransferDriver::blocksWritten() const {
    return std::max(earlierBlocks_, machine_ ? machine_->blocksWritten() : 0);
}

QString TransferDriver::radioIdentity() const {
    if (machine_ && !machine_->radioIdentity().empty()) return Q(machine_->radioIdentity());
    return earlierIdentity_;
}

QString TransferDriver::radioHead() const {
    // An attempt before a retry that wrote blocks saw the radio as it was; a later one may not.
    if (earlierBlocks_ > 0 && !earlierHead_.isEmpty()) return earlierHead_;
    if (machine_ && !machine_->radioHead().empty()) return Q(machine_->radioHead());
    return earlierHead_;
}

Result<void> TransferDriver::startAttempt(TransferKind kind, const QString& image, const TransferOptions& options,
                                          bool retry) {
    if (retry) {
        earlierBlocks_ = blocksWritten();
        earlierIdentity_ = radioIdentity();
        earlierHead_ = radioHead();
    } else {
        earlierBlocks_ = 0;
        earlierIdentity_.clear();
        earlierHead_.clear();
    }
    ++generation_;
    watchdog_.stop();
    running_ = asking_ = false;
    portOpenFailed_ = false;
    kind_ = kind;
    image_ = image;
    options_ = options;
    machine_ = std::make_unique<TransferMachine>(kind, image.toStdString(), options);
    if (auto check = machine_->CheckStart(); !check) return check;
    if (!port_->isOpen()) {
        if (auto opened = port_->open(); !opened) {
            portOpenFailed_ = true;
            return opened;
        }
    }
    // Bytes of an earlier, stopped exchange would be taken for the first replies of this one.
    port_->discardInput();
    running_ = true;
    apply(machine_->Start());
    return Ok();
}

void TransferDriver::answerRetry(bool again) {
    if (!asking_) return;
    asking_ = false;
    if (again) {
        // Only a port closed meanwhile can refuse here; that ends the transfer like any failure.
        if (auto restarted = startAttempt(kind_, image_, options_, true); !restarted) emit failed(ErrorText(restarted));
        return;
    }
    port_->close();
    emit failed(pendingReason_);
}

void TransferDriver::abort() {
    ++generation_;
    watchdog_.stop();
    running_ = asking_ = false;
    port_->close();
}

void TransferDriver::apply(TransferEvents events) {
    const unsigned generation = generation_;
    for (auto& event : events) {
        if (generation != generation_) return; // a slot started or stopped another transfer meanwhile
        if (auto* send = std::get_if<SendFrame>(&event)) {
            const QByteArray bytes(reinterpret_cast<const char*>(send->bytes.data()),
                                   static_cast<qsizetype>(send->bytes.size()));
            // As on the radio's own software, a failed send does not stop the transfer: the
            // watchdog catches the missing reply.
            if (auto sent = port_->write(bytes); !sent)
                emit commandError(Info(send->command).errorCode, Q(send->text), ErrorText(sent));
        } else if (auto* line = std::get_if<SetLine>(&event)) {
            if (auto set = port_->setLineSettings(Q(line->settings)); !set)
                emit commandError(1, Q(line->settings), ErrorText(set));
        } else if (auto* dog = std::get_if<WatchdogChange>(&event)) {
            if (dog->armed)
                watchdog_.start(); // restarts: every step gets two full ticks
            else
                watchdog_.stop();
        } else if (auto* p = std::get_if<ProgressChange>(&event)) {
            emit progress(p->value, p->withText);
        } else if (auto* a = std::get_if<AlignmentDecided>(&event)) {
            emit alignmentDecided(a->decision, Q(a->transferImage));
        } else if (auto* r = std::get_if<Restarting>(&event)) {
            port_->discardInput(); // what the stalled attempt still sends must not lead the new one
            emit restarting(r->restartsLeft, Q(r->reason));
        } else if (auto* f = std::get_if<TransferFinished>(&event)) {
            port_->close();
            watchdog_.stop();
            running_ = false;
            emit finished(Q(f->image));
        } else if (auto* q = std::get_if<RetryQuestion>(&event)) {
            watchdog_.stop();
            running_ = false;
            asking_ = true;
            pendingReason_ = Q(q->reason);
            stall_ = machine_->stallReport();
            emit retryQuestion(pendingReason_);
        } else if (auto* x = std::get_if<TransferRefused>(&event)) {
            // Refused at the start (nothing sent) or after ReadModel (nothing written): either way done.
            watchdog_.stop();
            port_->close();
            running_ = false;
            emit failed(Q(x->reason));
        }
    }
}

void TransferDriver::onReceived(const QByteArray& bytes) {
    if (!running_ || !machine_) return;
    apply(machine_->Received(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()))));
}

void TransferDriver::onTick() {
    if (!running_ || !machine_) return;
    apply(machine_->WatchdogTick());
}

void TransferDriver::onPortLost(const QString& reason) {
    if (!running_ && !asking_) return;
    // A device that has gone away does not come back within a watchdog tick: end here.
    ++generation_;
    watchdog_.stop();
    running_ = asking_ = false;
    stall_ = {};
    stall_.kind = StallReport::Kind::PortLost;
    stall_.systemReason = reason.toStdString();
    emit failed(QString::fromStdString(StallText(stall_, Language::English)));
}

} // namespace zr
