// The radio's side of the programming line, for the virtual radio zrsim and for tests: a 512-byte memory
// behind the cable. The cable echoes every byte; the radio answers each complete frame.
//
//   13-byte reply:  04 | 10 digits "01" cmd "000000" | 2 checksum digits
//   47-byte reply:  04 | 12 digits "01" "79" "11" "B" addr(3) "10" | 32 data digits | 2 checksum digits
//                        (bytes 2-13)                                (bytes 14-45)  (46-47)
// A digit d travels as the byte 0x30 + d. The radio starts at 1200 baud, moves to 9600 after answering
// Rate9600 and back after answering Rate1200; StartProgram always finds it at 1200.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zr {

struct RadioFaults {
    bool silent = false;       // the radio never answers (the cable still echoes)
    bool noEcho = false;       // a cable without echo
    bool shortReply = false;   // every reply one byte short
    bool longReply = false;    // every reply one byte long
    bool nonDigitData = false; // data of block replies as bytes outside 0x30-0x3F
    int latencyMs = 0;         // pause before every reply
    int hangUpAfter = -1;      // after this many frames the line goes dead (no echo, no reply)
    int faultsFrom = 0;        // the reply faults apply to frames faultsFrom+1 ...
    int faultsTo = -1;         // ... up to this frame (-1: to the end)
};

struct RadioOutput {
    std::vector<uint8_t> bytes;
    int baud = 1200;   // the line speed the bytes travel at
    int delayMs = 0;   // pause before the first byte
    bool echo = false; // the cable's echo of the host's bytes, not the radio's reply
};

class VirtualRadio {
public:
    explicit VirtualRadio(const std::array<uint8_t, 512>& memory, RadioFaults faults = {});

    // One batch of bytes from the host; what comes back, in order.
    std::vector<RadioOutput> Receive(std::span<const uint8_t> bytes);

    const std::array<uint8_t, 512>& memory() const { return memory_; }
    int lineBaud() const { return baud_; }
    int framesReceived() const { return frames_; }
    // Texts (digits without checksum) of the frames answered or ignored, in order.
    const std::vector<std::string>& commandLog() const { return log_; }
    void setFaults(const RadioFaults& faults) { faults_ = faults; }

private:
    std::vector<uint8_t> Answer(const std::string& text);

    std::array<uint8_t, 512> memory_;
    RadioFaults faults_;
    std::vector<uint8_t> pending_; // an incomplete frame
    std::vector<std::string> log_;
    int baud_ = 1200;
    int frames_ = 0;
};

// Memory from the built-in factory image.
std::array<uint8_t, 512> FactoryMemory();
// Memory from an image text; false when the text is not a valid image.
bool MemoryFromImage(std::string_view image, std::array<uint8_t, 512>& memory);
std::string ImageFromMemory(const std::array<uint8_t, 512>& memory);
// The next radios of a batch: the number at the end of the serial (bytes 0-9) counted up by `by`
// ("ZR18000001" + 2 -> "ZR18000003", wrapping within its places; a serial without a number at the end
// gets one in its last two places). The identity and image checksums are sealed again where they held.
void CountUpSerial(std::array<uint8_t, 512>& memory, int by);

} // namespace zr
