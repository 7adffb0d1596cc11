#include "link/transfer_session.h"

#include <QEventLoop>

#include "link/serial_adapter.h"
#include "link/transfer_driver.h"

namespace zr {

SessionResult RunTransfer(SerialAdapter& port, const SessionOptions& options) {
    SessionResult result;
    TransferDriver driver(&port);
    QEventLoop loop;
    QString commandErrors;
    result.attempts = 1;

    QObject::connect(&driver, &TransferDriver::progress, [&](double value, bool) {
        if (options.onProgress) options.onProgress(value);
    });
    QObject::connect(&driver, &TransferDriver::restarting, [&](int left, const QString& reason) {
        ++result.attempts;
        if (options.onRestart) options.onRestart(reason, left);
    });
    QObject::connect(&driver, &TransferDriver::commandError, [&](int code, const QString& text) {
        commandErrors = QStringLiteral("; sending failed (#00%1 %2): %3").arg(code).arg(text, port.errorString());
    });
    QObject::connect(&driver, &TransferDriver::finished, [&](const QString& image) {
        result.ok = true;
        result.image = image;
        if (options.kind == TransferKind::Read && options.backup) result.backup = options.backup->write(image);
        loop.quit();
    });
    QObject::connect(&driver, &TransferDriver::retryQuestion, [&](const QString&) { driver.answerRetry(false); });
    QObject::connect(&driver, &TransferDriver::failed, [&](const QString& reason) {
        result.error = reason;
        if (result.attempts > 1) result.error += QStringLiteral(" (after %1 attempts)").arg(result.attempts);
        result.error += commandErrors;
        loop.quit();
    });

    if (options.stop) {
        QObject::connect(options.stop, &SessionStop::requested, &loop, [&](const QString& reason) {
            if (result.ok || !result.error.isEmpty()) return;
            driver.abort(); // timer off, port closed
            result.stopped = true;
            result.error = reason;
            loop.quit();
        });
    }

    if (!driver.start(options.kind, options.image, options.transfer)) {
        result.portError = driver.portOpenFailed();
        result.error = driver.lastError();
        return result;
    }
    loop.exec();
    result.blocksWritten = driver.blocksWritten();
    result.radioIdentity = driver.radioIdentity();
    return result;
}

} // namespace zr
