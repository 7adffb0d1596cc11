// A transfer against the in-process radio over a line that loses, doubles or garbles one byte and a
// watchdog that ticks at any moment. Whatever happens, a transfer that reports success must have moved
// exactly the right 512 bytes. (Replies carry no checksum the program may rely on, so two faults that
// cancel out in length, in one reply, cannot be told from a good reply; one fault always can.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "image/default_image.h"
#include "image/hex.h"
#include "link/transfer.h"
#include "link/virtual_radio.h"

using namespace zr;

namespace {

std::array<uint8_t, 512> Memory(uint8_t seed) {
    std::array<uint8_t, 512> m{};
    const auto def = *HexToBytes(DefaultImage());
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
    std::string toWrite = DefaultImage();
    SetByte(toWrite, 300, data[2]);
    TransferMachine machine(kind, kind == TransferKind::Read ? std::string() : toWrite);

    std::deque<uint8_t> line; // radio to host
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
        uint8_t op = data[i];
        if (op >= 200 && op < 245) {
            if (faulted) op = 0;
            faulted = true;
        }
        if (op < 180) {
            std::vector<uint8_t> batch;
            for (int n = 0; n <= op % 24 && !line.empty(); ++n) {
                batch.push_back(line.front());
                line.pop_front();
            }
            if (!batch.empty()) handle(machine.Received(batch), handle);
        } else if (op < 200) {
            handle(machine.WatchdogTick(), handle);
        } else if (op < 215 && !line.empty()) {
            line.pop_front(); // a byte lost
        } else if (op < 230 && !line.empty()) {
            line.push_front(line.front()); // a byte doubled
        } else if (op < 245 && !line.empty()) {
            line.front() = uint8_t(0x40 + op % 16); // garbled outside the digit bytes
        } else {
            // Let the line run dry: everything delivered in one batch.
            std::vector<uint8_t> batch(line.begin(), line.end());
            line.clear();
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
