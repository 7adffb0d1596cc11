/*
 * Serves a VirtualRadio over a pseudo-terminal. open creates the master/slave pair in raw mode and
 * keeps a slave descriptor of its own; run or RunAll then polls each master together with a wake
 * pipe. Bytes the host writes go to Take, which asks the radio for its output and queues each byte
 * with the time it is due; WriteDue writes the bytes whose time has come. stop puts a byte in the
 * wake pipe, which ends the loop. open has to succeed before run.
 */
#include "sim/pty_radio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>
#include <optional>
#include <vector>

namespace zr {

PtyRadio::PtyRadio(VirtualRadio& radio, bool pace) : radio_(radio), pace_(pace) {}

// A partly failed open leaves the later descriptors at -1; those are skipped.
PtyRadio::~PtyRadio() {
    for (int fd : {master_, slaveHold_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

Result<void> PtyRadio::open() {
    auto fail = [](const char* what) { return Fail(std::string(what) + ": " + std::strerror(errno)); };
    // Non-blocking, so stop's write returns at once even if the pipe is full; a full pipe is
    // already readable anyway.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe");
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return fail("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return fail("grantpt/unlockpt");
    // Raw before the slave is opened, so not a byte is echoed or translated by the line discipline.
    termios tio{};
    if (::tcgetattr(master_, &tio) != 0) return fail("tcgetattr");
    ::cfmakeraw(&tio);
    if (::tcsetattr(master_, TCSANOW, &tio) != 0) return fail("tcsetattr");
    const char* name = ::ptsname(master_);
    if (!name) return fail("ptsname");
    slavePath_ = name;
    slaveHold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold_ < 0) return fail("open slave");
    return Ok();
}

void PtyRadio::stop() {
    const char b = 1;
    // The result is ignored: one byte in the pipe is enough to wake the loop.
    if (wake_[1] >= 0) [[maybe_unused]] auto n = ::write(wake_[1], &b, 1);
}

// Each output starts after the later of now and lineFree_, so a new reply queues behind bytes
// still going out. Its delay comes first, then one character time per byte: 10 bits at 9600 baud
// gives 10e9 / 9600 = 1,041,666 ns, and at 1200 baud 8,333,333 ns. Without pacing every byte is
// due at now plus the delays.
void PtyRadio::Take(const uint8_t* bytes, size_t n) {
    const auto now = Clock::now();
    auto t = std::max(now, lineFree_);
    auto unpaced = now; // without pacing the added latency still holds: it is a fault, not line speed
    for (const RadioOutput& o : radio_.Receive(std::span(bytes, n))) {
        t += std::chrono::milliseconds(o.delayMs);
        unpaced += std::chrono::milliseconds(o.delayMs);
        const auto perChar = std::chrono::nanoseconds(10'000'000'000LL / o.baud);
        for (uint8_t b : o.bytes) {
            t += perChar;
            out_.emplace_back(pace_ ? t : unpaced, b);
        }
    }
    // The line stays booked up to the last paced byte even when pacing is off.
    lineFree_ = t;
    if (onCommand)
        for (; logged_ < radio_.commandLog().size(); ++logged_) onCommand(radio_.commandLog()[logged_]);
}

// Takes every byte whose due time has passed and writes them in one batch, looping over partial
// writes and retrying after EINTR.
void PtyRadio::WriteDue() {
    const auto now = Clock::now();
    std::vector<uint8_t> batch;
    while (!out_.empty() && out_.front().first <= now) {
        batch.push_back(out_.front().second);
        out_.pop_front();
    }
    for (size_t done = 0; done < batch.size();) {
        const ssize_t n = ::write(master_, batch.data() + done, batch.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // the host is gone; what it did not take is lost, as on a real line
        done += static_cast<size_t>(n);
    }
}

void PtyRadio::run() { RunAll({this}); }

void PtyRadio::RunAll(const std::vector<PtyRadio*>& lines) {
    // Wake on the due time of each character, not up to 50 us later (the default slack): the host's
    // next step waits for the last byte.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    uint8_t buf[4096];
    // Two entries per line: 2i is the line's master, 2i+1 its wake pipe.
    std::vector<pollfd> fds(2 * lines.size());
    for (;;) {
        std::optional<Clock::time_point> due;
        for (size_t i = 0; i < lines.size(); ++i) {
            PtyRadio& l = *lines[i];
            l.WriteDue();
            if (!l.out_.empty() && (!due || l.out_.front().first < *due)) due = l.out_.front().first;
            fds[2 * i] = {l.master_, POLLIN, 0};
            fds[2 * i + 1] = {l.wake_[0], POLLIN, 0};
        }
        timespec timeout{};
        timespec* wait = nullptr;
        // The timeout runs to the earliest due byte of any line; a time already past gives zero,
        // and with nothing queued ppoll waits without limit.
        if (due) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*due - Clock::now());
            const long long left = std::max<long long>(0, ns.count());
            timeout.tv_sec = static_cast<time_t>(left / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(left % 1'000'000'000);
            wait = &timeout;
        }
        const int r = ::ppoll(fds.data(), fds.size(), wait, nullptr);
        // Any error other than EINTR ends serving; a timeout or an interruption goes back to write
        // what is due.
        if (r < 0 && errno != EINTR) return;
        if (r <= 0) continue;
        for (size_t i = 0; i < lines.size(); ++i) {
            // A wake byte on any line ends the loop for all lines.
            if (fds[2 * i + 1].revents & POLLIN) return;
            if (fds[2 * i].revents & POLLIN) {
                const ssize_t n = ::read(lines[i]->master_, buf, sizeof buf);
                // A failed or empty read is skipped.
                if (n > 0) lines[i]->Take(buf, static_cast<size_t>(n));
            }
        }
    }
}

} // namespace zr
