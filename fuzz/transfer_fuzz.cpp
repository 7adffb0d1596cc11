// A transfer against the in-process radio over a line that loses, doubles or garbles one byte and a
// watchdog that ticks at any moment. Whatever happens, a transfer that reports success must have moved
// exactly the right 512 bytes. (Replies carry no checksum the program may rely on, so two faults that
// cancel out in length, in one reply, cannot be told from a good reply; one fault always can.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "image/default_image.h"
#include "image/hex.h"
#include "link/transfer.h"
#include "sim/virtual_radio.h"

using namespace zr;

namespace {

std::array<uint8_t, 512> Memory(uint8_t seed) {
    static const std::array<uint8_t, 512> def = DefaultImage().bytes; // the same for every input
    std::array<uint8_t, 512> m{};
    for (size_t i = 0; i < 512; ++i) m[i] = uint8_t(def[i] ^ (i % 7 == 0 ? seed : 0));
    return m;
}

std::string Hex(const std::array<uint8_t, 512>& m) { return BytesToHex(std::vector<uint8_t>(m.begin(), m.end())); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const TransferKind kind = TransferKind(1 + data[0] % 3);
    const std::array<uint8_t, 512> radioStart = Memory(data[1]);
    VirtualRadio radio(radioStart);
    std::string toWrite = DefaultImage().hex();
    SetByte(toWrite, 300, data[2]);
    TransferMachine machine(kind, kind == TransferKind::Read ? std::string() : toWrite);

    // Radio to host: bytes [head, end) of one buffer, so the line costs no allocation per byte moved.
    std::vector<uint8_t> line;
    size_t head = 0;
    line.reserve(4096);
    std::vector<uint8_t> batch;
    batch.reserve(64);
    const auto waiting = [&] { return line.size() - head; };
    bool finished = false;
    std::string result;
    auto handle = [&](const TransferEvents& events, auto& self) -> void {
        for (const auto& e : events) {
            if (const auto* f = std::get_if<SendFrame>(&e)) {
                for (const auto& out : radio.Receive(f->bytes)) line.insert(line.end(), out.bytes.begin(), out.bytes.end());
            } else if (const auto* done = std::get_if<TransferFinished>(&e)) {
                finished = true;
                result = done->image;
            } else if (std::holds_alternative<RetryQuestion>(e)) {
                self(machine.Start(), self); // the user answers Retry
            }
        }
    };
    handle(machine.Start(), handle);
    bool faulted = false;
    for (size_t i = 3; i < size && !finished; ++i) {
        if (head > 2048) { // drop what was delivered, now and then
            line.erase(line.begin(), line.begin() + std::ptrdiff_t(head));
            head = 0;
        }
        uint8_t op = data[i];
        if (op >= 200 && op < 245) {
            if (faulted) op = 0;
            faulted = true;
        }
        if (op < 180) {
            const size_t n = std::min<size_t>(op % 24 + 1, waiting());
            batch.assign(line.begin() + std::ptrdiff_t(head), line.begin() + std::ptrdiff_t(head + n));
            head += n;
            if (!batch.empty()) handle(machine.Received(batch), handle);
        } else if (op < 200) {
            handle(machine.WatchdogTick(), handle);
        } else if (op < 215 && waiting() > 0) {
            ++head; // a byte lost
        } else if (op < 230 && waiting() > 0) {
            const uint8_t twice = line[head];
            line.insert(line.begin() + std::ptrdiff_t(head), twice); // a byte doubled
        } else if (op < 245 && waiting() > 0) {
            line[head] = uint8_t(0x40 + op % 16); // garbled outside the digit bytes
        } else {
            // Let the line run dry: everything delivered in one batch.
            batch.assign(line.begin() + std::ptrdiff_t(head), line.end());
            head = line.size();
            if (!batch.empty()) handle(machine.Received(batch), handle);
        }
    }
    if (!finished) return 0;
    if (!IsValidImage(result)) std::abort();
    if (kind == TransferKind::Read && result != Hex(radioStart)) std::abort();
    if (kind != TransferKind::Read && Hex(radio.memory()) != result) std::abort();
    if (kind == TransferKind::Restore && result != toWrite) std::abort();
    return 0;
}
