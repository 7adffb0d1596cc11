/*
 * Runs one transfer through a TransferDriver it owns and gathers the driver's signals into a
 * SessionResult that finished carries once. A retry question is always answered No, so used-up
 * restarts end as a failure. done_ makes finish and stop act only once: a stop after the end, or a
 * second ending, is ignored. start counts the first attempt and each restarting signal adds one.
 * RunTransfer waits in a local event loop until finished arrives.
 */
#include "link/transfer_session.h"

#include <QEventLoop>
#include <QTimer>

#include "serial/serial_adapter.h"

namespace zr {

TransferSession::TransferSession(SerialAdapter& port, SessionOptions options, QObject* parent)
    : QObject(parent), port_(port), options_(std::move(options)), driver_(&port) {
    connect(&driver_, &TransferDriver::progress, this, [this](double value, bool) {
        if (options_.onProgress) options_.onProgress(value);
    });
    connect(&driver_, &TransferDriver::restarting, this, [this](int left, const QString& reason) {
        ++result_.attempts;
        if (options_.onRestart) options_.onRestart(reason, left);
    });
    connect(&driver_, &TransferDriver::commandError, this, [this](int code, const QString& text, const QString& reason) {
        // Only the latest send failure is kept, each replacing the last; it is appended to the
        // error text only when the transfer fails.
        commandErrors_ = QStringLiteral("; sending failed (#00%1 %2): %3").arg(code).arg(text, reason);
    });
    connect(&driver_, &TransferDriver::finished, this, [this](const QString& image) {
        result_.ok = true;
        result_.image = image;
        if (options_.kind == TransferKind::Read && options_.backup) result_.backup = options_.backup->write(image);
        finish();
    });
    // No question is asked: declining closes the port and the driver emits failed, which ends the
    // session below.
    connect(&driver_, &TransferDriver::retryQuestion, this, [this](const QString&) { driver_.answerRetry(false); });
    connect(&driver_, &TransferDriver::failed, this, [this](const QString& reason) {
        result_.error = reason;
        // One attempt from start plus one per restart, so two restarts give "(after 3 attempts)".
        if (result_.attempts > 1) result_.error += QStringLiteral(" (after %1 attempts)").arg(result_.attempts);
        result_.error += commandErrors_;
        finish();
    });
    if (options_.stop) connect(options_.stop, &SessionStop::requested, this, &TransferSession::stop);
}

void TransferSession::start() {
    result_.attempts = 1;
    if (auto started = driver_.start(options_.kind, options_.image, options_.transfer); !started) {
        result_.portError = driver_.portOpenFailed();
        result_.error = ErrorText(started);
        done_ = true;
        // Emitted later from the event loop, not inside start(), so RunTransfer's queued quit and
        // a caller connecting after start() still get it. finish() is not run, so blocksWritten,
        // identity and head keep their defaults.
        QTimer::singleShot(0, this, [this] { emit finished(result_); });
    }
}

void TransferSession::stop(const QString& reason) {
    if (done_) return;
    driver_.abort(); // timer off, port closed
    result_.stopped = true;
    result_.error = reason;
    finish();
}

void TransferSession::finish() {
    if (done_) return;
    done_ = true;
    // Taken from the driver at the end, so they cover every attempt since the user start, retries
    // included.
    result_.blocksWritten = driver_.blocksWritten();
    result_.radioIdentity = driver_.radioIdentity();
    result_.radioHead = driver_.radioHead();
    if (driver_.machine()) result_.alignment = driver_.machine()->alignment();
    emit finished(result_);
}

SessionResult RunTransfer(SerialAdapter& port, const SessionOptions& options) {
    TransferSession session(port, options);
    QEventLoop loop;
    QObject::connect(&session, &TransferSession::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    session.start();
    loop.exec(); // the quit is queued, so a finish inside start() is not lost
    return session.result();
}

} // namespace zr
