/*
 * Drives VirtualRadio directly with framed commands and no serial line, and checks what each
 * Receive call returns: a list of outputs, the echo of the frame first and then the reply, each
 * carrying its bytes, line speed and delay. Memory holds each byte equal to its index mod 256, so
 * any block read or written shows where it landed. The tests cover reply lengths, frames split
 * across calls, damaged frames, rate switching and the fault switches.
 */
#include <gtest/gtest.h>

#include "image/hex.h"
#include "link/commands.h"
#include "link/frame.h"
#include "sim/virtual_radio.h"

using namespace zr;

namespace {
std::array<uint8_t, 512> Counting() {
    std::array<uint8_t, 512> m{};
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<uint8_t>(i);
    return m;
}
std::vector<uint8_t> Frame(Command c, int block = 96, std::string_view data = {}) {
    return FrameBytes(CommandText(c, block, data));
}
} // namespace

TEST(VirtualRadio, EchoesThenAnswersWithRepliesOfTheFixedLengths) {
    VirtualRadio radio(Counting());
    const auto frame = Frame(Command::StartProgram);
    auto out = radio.Receive(frame);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].echo);
    EXPECT_EQ(out[0].bytes, frame);
    EXPECT_EQ(out[1].bytes.size(), 13u);
    EXPECT_EQ(out[1].bytes[0], 0x04);

    out = radio.Receive(Frame(Command::ProgramRead, 0x7F));
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[1].bytes.size(), 47u);
    std::string data;
    // Bytes 13 to 44 of the 47-byte reply carry 32 digits. The low nibble of each gives one hex
    // digit, so 16 memory bytes come back.
    for (int i = 13; i < 45; ++i) {
        ASSERT_TRUE(IsDigitByte(out[1].bytes[i]));
        data.push_back(HexDigit(out[1].bytes[i] & 0xF));
    }
    // With Counting memory, byte 496 holds 496 mod 256 = 0xF0, so the 16 bytes read back as F0 to
    // FF.
    EXPECT_EQ(data, "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF"); // radio 0x7F0 = image bytes 496-511
}

TEST(VirtualRadio, FrameSplitOverBatchesAndNoiseBeforeIt) {
    VirtualRadio radio(Counting());
    auto frame = Frame(Command::ReadModel);
    frame.insert(frame.begin(), {0x00, 0x31, 0xFF});
    // The first 7 bytes, three of noise and four of the frame, are echoed but make no complete
    // frame, so there is no reply yet.
    auto first = radio.Receive(std::span(frame).first(7));
    EXPECT_EQ(first.size(), 1u); // echo only
    auto rest = radio.Receive(std::span(frame).subspan(7));
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[1].bytes.size(), 47u);
    // The noise bytes are dropped: only the one command text is logged.
    EXPECT_EQ(radio.commandLog(), std::vector<std::string>{"007911B600"});
}

TEST(VirtualRadio, StoresWrittenBlocksAndIgnoresDamagedFrames) {
    VirtualRadio radio(Counting());
    const std::string data(32, 'A');
    auto damaged = Frame(Command::ProgramWrite, 97, data);
    // Flipping one bit of byte 20 spoils the frame. The radio still echoes it but writes nothing,
    // so byte 16 keeps its value 16.
    damaged[20] ^= 0x01;
    EXPECT_EQ(radio.Receive(damaged).size(), 1u); // echoed, not answered
    EXPECT_EQ(radio.memory()[16], 16);

    auto out = radio.Receive(Frame(Command::ProgramWrite, 97, data));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].bytes.size(), 13u);
    // 32 'A' digits make 16 bytes of 0xAA; block 97 fills bytes 16 to 31 and leaves byte 32 alone.
    for (int i = 16; i < 32; ++i) EXPECT_EQ(radio.memory()[i], 0xAA);
    EXPECT_EQ(radio.memory()[32], 32);
}

TEST(VirtualRadio, LineSpeedFollowsTheRateCommands) {
    VirtualRadio radio(Counting());
    auto out = radio.Receive(Frame(Command::Rate9600));
    // A rate change takes effect after its reply: the 9600 command is answered at 1200, and the
    // 1200 command is echoed and answered at 9600.
    EXPECT_EQ(out[1].baud, 1200); // answered at the old speed
    EXPECT_EQ(radio.lineBaud(), 9600);
    out = radio.Receive(Frame(Command::Rate1200));
    EXPECT_EQ(out[0].baud, 9600);
    EXPECT_EQ(out[1].baud, 9600);
    EXPECT_EQ(radio.lineBaud(), 1200);
    radio.Receive(Frame(Command::Rate9600));
    out = radio.Receive(Frame(Command::StartProgram)); // a restart finds the radio at 1200
    EXPECT_EQ(out[1].baud, 1200);
}

TEST(VirtualRadio, FaultSwitches) {
    struct Case {
        const char* name;
        RadioFaults faults;
        size_t outputs;
        size_t replyBytes;
    };
    RadioFaults silent, noEcho, shortR, longR, latency;
    silent.silent = true;
    noEcho.noEcho = true;
    shortR.shortReply = true;
    longR.longReply = true;
    latency.latencyMs = 250;
    for (const Case& c : {Case{"silent", silent, 1, 0}, Case{"noEcho", noEcho, 1, 47},
                          Case{"short", shortR, 2, 46}, Case{"long", longR, 2, 48}, Case{"latency", latency, 2, 47}}) {
        VirtualRadio radio(Counting(), c.faults);
        auto out = radio.Receive(Frame(Command::ReadModel));
        ASSERT_EQ(out.size(), c.outputs) << c.name;
        if (c.replyBytes) {
            EXPECT_EQ(out.back().bytes.size(), c.replyBytes) << c.name;
        }
        // Every case also checks the delay on the last output against latencyMs, which is 0 except
        // in the latency case.
        EXPECT_EQ(out.back().delayMs, c.faults.latencyMs) << c.name;
    }

    RadioFaults nonDigit;
    nonDigit.nonDigitData = true;
    VirtualRadio radio(Counting(), nonDigit);
    auto out = radio.Receive(Frame(Command::ReadModel));
    for (int i = 13; i < 45; ++i) EXPECT_FALSE(IsDigitByte(out[1].bytes[i]));

    RadioFaults hangUp;
    hangUp.hangUpAfter = 2;
    hangUp.faultsFrom = 1;
    hangUp.shortReply = true;
    VirtualRadio hanging(Counting(), hangUp);
    EXPECT_EQ(hanging.Receive(Frame(Command::StartProgram))[1].bytes.size(), 13u); // before faultsFrom
    // faultsFrom 1 spares the first frame, which gets its 13 bytes, and shortens the second reply
    // to 12. hangUpAfter 2 then leaves the third frame without even an echo.
    EXPECT_EQ(hanging.Receive(Frame(Command::StartProgram))[1].bytes.size(), 12u);
    EXPECT_TRUE(hanging.Receive(Frame(Command::StartProgram)).empty()); // dead after two frames
}
