// The serial device on Windows, on the Win32 communications API. A reader thread waits for received
// bytes (WaitCommEvent, then reads of what is there) and hands them to the event loop; writes are overlapped and not
// waited for, so nothing here ever blocks the window.
#include "serial/serial_port.h"

#include <QMetaObject>
#include <QPointer>
#include <mutex>
#include <thread>
#include <vector>
#include <windows.h>

namespace zr {

namespace {

QString SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString out = n ? QString::fromWCharArray(text, int(n)).trimmed() : QStringLiteral("system error %1").arg(error);
    if (text) LocalFree(text);
    return out;
}

// Wine hands a COM port mapped to a Linux pseudo-terminal through to it, and a pty keeps 8 data bits
// and no parity; a real port on Windows takes 7E1 or refuses.
bool UnderWine() {
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

struct PendingWrite {
    OVERLAPPED overlapped {};
    QByteArray bytes;
};

} // namespace

struct SystemSerialPort::Private {
    QString name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE stop = nullptr; // set to end the reader thread
    std::thread reader;
    LineSettings line;
    bool pseudoTerminal = false; // under wine: the pty took 8N1 in place of what was asked
    // Bytes the reader thread has taken and the event loop has not handed on yet.
    std::mutex mutex;
    QByteArray pending;
    bool flushPosted = false;
    unsigned generation = 0; // a new open or a close makes older posts from the reader void
    std::vector<std::unique_ptr<PendingWrite>> writes;

    void reapWrites(bool wait) {
        for (auto it = writes.begin(); it != writes.end();) {
            DWORD done = 0;
            if (wait && WaitForSingleObject((*it)->overlapped.hEvent, 2000) == WAIT_TIMEOUT) CancelIoEx(handle, &(*it)->overlapped);
            if (!wait && !HasOverlappedIoCompleted(&(*it)->overlapped)) {
                ++it;
                continue;
            }
            GetOverlappedResult(handle, &(*it)->overlapped, &done, TRUE);
            CloseHandle((*it)->overlapped.hEvent);
            it = writes.erase(it);
        }
    }
};

SystemSerialPort::SystemSerialPort(QObject* parent) : QObject(parent), d_(std::make_unique<Private>()) {}

SystemSerialPort::~SystemSerialPort() { close(); }

void SystemSerialPort::setPortName(const QString& name) {
    close();
    d_->name = name;
}

QString SystemSerialPort::portName() const { return d_->name; }

bool SystemSerialPort::isOpen() const { return d_->handle != INVALID_HANDLE_VALUE; }

std::optional<SystemSerialPort::Refused> SystemSerialPort::open() {
    if (isOpen()) return std::nullopt;
    const std::wstring path = PortDevicePath(d_->name).toStdWString();
    // No sharing: the system refuses every other open while this one holds the port.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    DCB probe {};
    probe.DCBlength = sizeof probe;
    if (h == INVALID_HANDLE_VALUE || !GetCommState(h, &probe)) {
        const DWORD error = GetLastError();
        Refused r;
        r.failure.systemReason = SystemMessage(error);
        r.failure.missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        r.failure.inUse = error == ERROR_SHARING_VIOLATION || error == ERROR_BUSY;
        r.failure.deniedBySystem = error == ERROR_ACCESS_DENIED;
        r.lock = {r.failure.inUse ? PortLockKind::InUse : PortLockKind::System, 0, {},
                  r.failure.inUse ? PortInUseText(0) : r.failure.systemReason};
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h); // opened, but not a serial port
            r.failure.systemReason = QStringLiteral("not a serial port (%1)").arg(SystemMessage(error));
            r.lock.text = r.failure.systemReason;
        }
        return r;
    }
    d_->handle = h;
    SetupComm(h, 4096, 4096);
    // Reads take what is there and return at once (the reader thread waits for the first byte with
    // WaitCommEvent), so bytes are handed on as they come, without a read timeout in between.
    COMMTIMEOUTS timeouts {MAXDWORD, 0, 0, 0, 5000};
    SetCommTimeouts(h, &timeouts);
    SetCommMask(h, EV_RXCHAR);
    PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    QString note;
    (void)setLineSettings(d_->line, &note); // a refusal shows at the transfer's own setting
    d_->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    unsigned generation;
    {
        std::lock_guard lock(d_->mutex);
        generation = ++d_->generation;
        d_->pending.clear();
        d_->flushPosted = false;
    }
    QPointer<SystemSerialPort> self(this);
    Private* d = d_.get();
    // Hands bytes or an ending to the event loop; posts made before a later open or close are dropped.
    auto post = [self, d, generation](QByteArray bytes, QString lostReason) {
        std::lock_guard lock(d->mutex);
        if (d->generation != generation) return;
        if (!lostReason.isNull()) {
            QMetaObject::invokeMethod(self, [self, d, generation, lostReason] {
                if (!self || d->generation != generation) return;
                self->close();
                emit self->lost(lostReason);
            }, Qt::QueuedConnection);
            return;
        }
        d->pending += bytes;
        if (d->flushPosted) return;
        d->flushPosted = true;
        QMetaObject::invokeMethod(self, [self, d, generation] {
            if (!self) return;
            QByteArray out;
            {
                std::lock_guard lock(d->mutex);
                if (d->generation != generation) return;
                out.swap(d->pending);
                d->flushPosted = false;
            }
            if (!out.isEmpty()) emit self->received(out);
        }, Qt::QueuedConnection);
    };
    d_->reader = std::thread([h, stop = d_->stop, post] {
        OVERLAPPED ov {};
        ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        QByteArray buffer(4096, Qt::Uninitialized);
        // Waits for an overlapped operation or the stop event (then cancels it); false when stopped.
        auto finish = [&](DWORD* count) {
            HANDLE both[2] = {ov.hEvent, stop};
            if (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0) return true;
            CancelIoEx(h, &ov);
            GetOverlappedResult(h, &ov, count, TRUE);
            return false;
        };
        for (bool stopped = false; !stopped && WaitForSingleObject(stop, 0) != WAIT_OBJECT_0;) {
            // Waits for the first byte. How the wait ended is not trusted (wine ends it as "aborted" when
            // bytes come): the reads below find out what is there, and whether the port still works.
            DWORD mask = 0, count = 0;
            ResetEvent(ov.hEvent);
            if (!WaitCommEvent(h, &mask, &ov) && GetLastError() == ERROR_IO_PENDING) {
                if (!finish(&count)) break;
                GetOverlappedResult(h, &ov, &count, FALSE);
            }
            // Everything waiting, in as many reads as it takes; each returns at once (COMMTIMEOUTS).
            bool any = false;
            for (;;) {
                DWORD got = 0;
                ResetEvent(ov.hEvent);
                BOOL read = ReadFile(h, buffer.data(), DWORD(buffer.size()), &got, &ov);
                if (!read && GetLastError() == ERROR_IO_PENDING) {
                    if (!finish(&got)) {
                        stopped = true;
                        break;
                    }
                    read = GetOverlappedResult(h, &ov, &got, FALSE);
                }
                if (!read) {
                    const DWORD error = GetLastError();
                    if (error != ERROR_OPERATION_ABORTED)
                        post({}, QStringLiteral("reading from the port failed: ") + SystemMessage(error));
                    stopped = true;
                    break;
                }
                if (got == 0) break;
                post(buffer.left(int(got)), QString());
                any = true;
            }
            if (!any && !stopped) Sleep(5); // a wait that ends without bytes must not spin
        }
        CloseHandle(ov.hEvent);
    });
    return std::nullopt;
}

void SystemSerialPort::close() {
    if (!isOpen()) return;
    {
        std::lock_guard lock(d_->mutex);
        ++d_->generation;
        d_->pending.clear();
        d_->flushPosted = false;
    }
    SetEvent(d_->stop);
    if (d_->reader.joinable()) d_->reader.join();
    d_->reapWrites(true);
    CloseHandle(d_->stop);
    d_->stop = nullptr;
    CloseHandle(d_->handle);
    d_->handle = INVALID_HANDLE_VALUE;
    d_->pseudoTerminal = false;
}

bool SystemSerialPort::askLowLatency(QString* outcome) {
    // The read timeouts set at open hand on bytes as they come; there is no driver setting to ask for.
    *outcome = QStringLiteral("reads return at once (COMMTIMEOUTS)");
    return isOpen();
}

bool SystemSerialPort::isPseudoTerminal() const { return d_->pseudoTerminal; }

Result<void> SystemSerialPort::setLineSettings(const LineSettings& s, QString* note) {
    note->clear();
    d_->line = s;
    if (!isOpen()) return Ok();
    DCB dcb {};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(d_->handle, &dcb)) return Fail(SystemMessage(GetLastError()));
    dcb.BaudRate = DWORD(s.baud);
    dcb.ByteSize = BYTE(s.dataBits);
    dcb.Parity = s.parity == 'e' ? EVENPARITY : s.parity == 'o' ? ODDPARITY : s.parity == 'm' ? MARKPARITY
                 : s.parity == 's' ? SPACEPARITY : NOPARITY;
    dcb.StopBits = s.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = dcb.Parity != NOPARITY;
    // No flow control; DTR and RTS up, as the programming cable takes its power from them.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fAbortOnError = FALSE;
    if (SetCommState(d_->handle, &dcb)) return Ok();
    const DWORD error = GetLastError();
    if (UnderWine()) {
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.fParity = FALSE;
        if (SetCommState(d_->handle, &dcb)) {
            d_->pseudoTerminal = true;
            *note = QStringLiteral("the port keeps 8 data bits and no parity (a pseudo-terminal under wine)");
            return Ok();
        }
    }
    return Fail(error ? SystemMessage(error) : QStringLiteral("the port refused the line settings"));
}

Result<void> SystemSerialPort::write(const QByteArray& bytes) {
    if (!isOpen()) return Fail("the port is not open");
    d_->reapWrites(false);
    auto w = std::make_unique<PendingWrite>();
    w->bytes = bytes;
    w->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!WriteFile(d_->handle, w->bytes.constData(), DWORD(w->bytes.size()), nullptr, &w->overlapped) &&
        GetLastError() != ERROR_IO_PENDING) {
        const DWORD error = GetLastError();
        CloseHandle(w->overlapped.hEvent);
        return Fail(SystemMessage(error));
    }
    d_->writes.push_back(std::move(w)); // kept until the system is done with its bytes
    return Ok();
}

qint64 SystemSerialPort::discardInput() {
    if (!isOpen()) return 0;
    PurgeComm(d_->handle, PURGE_RXCLEAR);
    std::lock_guard lock(d_->mutex);
    const qint64 dropped = d_->pending.size();
    d_->pending.clear();
    return dropped;
}

} // namespace zr
