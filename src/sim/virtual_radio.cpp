/*
 * Emulates the radio's end of the programming cable. Receive scans the host's bytes, echoing them
 * and assembling frames from a start byte and digit bytes; the command byte tells how long a frame
 * is. A complete frame is checked against its two check digits and logged; Answer then builds the
 * reply from the 512-byte memory. Receive applies the configured faults and switches the line
 * speed. Free functions convert the memory to and from image text and count up the serial number.
 */
#include "sim/virtual_radio.h"

#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"
#include "link/frame.h"

namespace zr {

namespace {
// Frame address of memory byte 0: address 0x610 is offset 0x10.
constexpr int kRadioBase = 0x600;

// Digits before the checksum, by the command byte (digits 3-4 of a frame); 0 for an unknown command.
size_t TextDigits(int commandByte) {
    switch (commandByte) {
    case 0x21: return 10; // StartProgram
    case 0x79: return 10; // ReadModel / ProgramRead
    case 0x2E: return 14; // Rate9600
    case 0x59: return 44; // ProgramWrite
    case 0x23: return 10; // Rate1200
    default: return 0;
    }
}
} // namespace

VirtualRadio::VirtualRadio(const std::array<uint8_t, 512>& memory, RadioFaults faults)
    : memory_(memory), faults_(faults) {}

std::vector<RadioOutput> VirtualRadio::Receive(std::span<const uint8_t> bytes) {
    std::vector<RadioOutput> out;
    std::vector<uint8_t> echo;
    echo.reserve(bytes.size());
    // The echo so far is flushed before each reply, so the host sees its own frame echoed ahead of
    // the answer.
    auto flushEcho = [&] {
        if (!echo.empty() && !faults_.noEcho) out.push_back({echo, baud_, 0, true});
        echo.clear();
    };
    for (uint8_t b : bytes) {
        // Once frames_ reaches hangUpAfter, the rest of this batch and every later batch are
        // dropped unechoed.
        if (faults_.hangUpAfter >= 0 && frames_ >= faults_.hangUpAfter) break; // the line is dead
        echo.push_back(b);
        // A start byte always begins a new frame, discarding any partial one.
        if (b == kFrameStart) {
            pending_.assign(1, b);
            continue;
        }
        if (pending_.empty()) continue; // noise between frames
        // A byte that is not a digit byte abandons the frame.
        if (!IsDigitByte(b)) {
            pending_.clear();
            continue;
        }
        pending_.push_back(b);
        if (pending_.size() < 5) continue;
        // Index 0 is the start byte, so digits 3 and 4 sit at indices 3 and 4: '7' (0x37) and '9'
        // (0x39) give 0x79, a 10-digit read.
        const size_t digits = TextDigits(((pending_[3] & 0xF) << 4) | (pending_[4] & 0xF));
        if (digits == 0) {
            pending_.clear();
            continue;
        }
        // Complete at start byte + text + 2 check digits: 13 bytes for a read, 47 for a write.
        if (pending_.size() < 1 + digits + 2) continue;

        // The frame's text and its two check digits, each built once.
        std::string text(digits, '0');
        for (size_t i = 0; i < digits; ++i) text[i] = HexDigit(pending_[1 + i] & 0xF);
        const char check[2] = {HexDigit(pending_[1 + digits] & 0xF), HexDigit(pending_[2 + digits] & 0xF)};
        pending_.clear();
        flushEcho();
        ++frames_;
        log_.push_back(text);
        // A damaged frame still counts toward frames_ and the log.
        if (RepairCount(text) != std::string_view(check, 2)) continue; // a damaged frame is not answered

        // With faultsFrom 2 and faultsTo 4, frames 3 and 4 are faulty.
        const bool faulty = frames_ > faults_.faultsFrom && (faults_.faultsTo < 0 || frames_ <= faults_.faultsTo);
        // Set before the reply is queued, so StartProgram's answer goes out at 1200.
        if (text == "0021000000") baud_ = 1200;
        std::vector<uint8_t> reply = Answer(text);
        if (reply.empty() || (faulty && faults_.silent)) continue;
        // Indices 13-44 hold the 32 data digits of a block reply; 0x40 | d moves each one outside
        // 0x30-0x3F.
        if (faulty && faults_.nonDigitData && reply.size() == 47)
            for (size_t i = 13; i < 45; ++i) reply[i] = static_cast<uint8_t>(0x40 | (reply[i] & 0xF));
        if (faulty && faults_.shortReply) reply.pop_back();
        if (faulty && faults_.longReply) reply.push_back(kDigitByteBase);
        out.push_back({std::move(reply), baud_, faulty ? faults_.latencyMs : 0, false});
        // Changed after the reply is queued: the rate acknowledgement travels at the old speed and
        // later bytes at the new one.
        if (text == "002E0200000030") baud_ = 9600;
        if (text == "0023000000") baud_ = 1200;
    }
    flushEcho();
    return out;
}

// Replies are framed like commands: 0x04, digit bytes, checksum digits.
std::vector<uint8_t> VirtualRadio::Answer(const std::string& text) {
    // Acknowledged with "01", the command byte and "000000": "002E0200000030" gives "012E000000".
    if (text == "0021000000" || text == "0023000000" || text == "002E0200000030")
        return FrameBytes("01" + text.substr(2, 2) + "000000");
    // A write carries "00" in digits 11-12 and 32 data digits from digit 13, 12 + 32 = 44.
    const bool read = text.size() == 10 && text.starts_with("007911B");
    const bool write = text.size() == 44 && text.starts_with("005911B") && text.substr(10, 2) == "00";
    if (!read && !write) return {};
    // Digits 8-10 form the address: "610" gives 0x610, offset 16.
    const int address = HexValue(text[7]) << 8 | HexValue(text[8]) << 4 | HexValue(text[9]);
    const int offset = address - kRadioBase;
    // The whole 16-byte block has to lie inside memory, so offset 0x1F0 (address 0x7F0) is the
    // last accepted.
    if (offset < 0 || offset + 16 > 512) return {};
    if (write) {
        auto data = HexToBytes(std::string_view(text).substr(12));
        if (!data) return {};
        for (int i = 0; i < 16; ++i) memory_[offset + i] = (*data)[i];
        return FrameBytes("0159000000");
    }
    std::string reply;
    reply.reserve(44);
    // The reply repeats the three address digits, then "10" and the 32 data digits.
    reply.append("017911B").append(text, 7, 3).append("10");
    for (int i = 0; i < 16; ++i) {
        reply.push_back(HexDigit(memory_[offset + i] >> 4));
        reply.push_back(HexDigit(memory_[offset + i]));
    }
    return FrameBytes(reply);
}

std::array<uint8_t, 512> FactoryMemory() {
    return DefaultImage().bytes;
}

bool MemoryFromImage(std::string_view image, std::array<uint8_t, 512>& memory) {
    auto text = NormalizeImage(image);
    if (!text) return false;
    auto bytes = HexToBytes(*text);
    // On failure memory is left unchanged; it is written only after the byte count matches.
    if (!bytes || bytes->size() != memory.size()) return false;
    std::copy(bytes->begin(), bytes->end(), memory.begin());
    return true;
}

std::string ImageFromMemory(const std::array<uint8_t, 512>& memory) {
    return BytesToHex(std::vector<uint8_t>(memory.begin(), memory.end()));
}

} // namespace zr

namespace zr {

// Checksums are checked before the serial changes. "ZR18000001" + 2: the digits start at byte 2,
// so value 18000001, modulus 10^8, giving 18000003.
void CountUpSerial(std::array<uint8_t, 512>& memory, int by) {
    if (by == 0) return;
    Image image{memory};
    const ChecksumReport before = CheckImage(image);
    constexpr int kSerialBytes = 10;
    int first = kSerialBytes;
    while (first > 0 && memory[first - 1] >= '0' && memory[first - 1] <= '9') --first;
    if (first == kSerialBytes) first = kSerialBytes - 2; // no number at the end: the last two places become one
    long long value = 0, modulus = 1;
    for (int i = first; i < kSerialBytes; ++i) {
        // A byte that is not a digit counts as 0, so a serial ending in two letters becomes "00" +
        // by.
        value = value * 10 + (memory[i] >= '0' && memory[i] <= '9' ? memory[i] - '0' : 0);
        modulus *= 10;
    }
    // Wraps within the places: "...99" + 1 with two places gives "00".
    value = (value + by) % modulus;
    for (int i = kSerialBytes - 1; i >= first; --i, value /= 10) memory[i] = static_cast<uint8_t>('0' + value % 10);
    // Sealed again only where it held: a radio with a broken checksum stays as broken as it was.
    image.bytes = memory;
    // Each checksum is re-sealed only if CheckImage found it valid before the change.
    if (before.identity) SealSection(image, 0, kIdentityBytes, kIdentityBytes - 1);
    if (before.image) SealSection(image, 0, kImageBytes, kImageChecksumByte);
    memory = image.bytes;
}

} // namespace zr
