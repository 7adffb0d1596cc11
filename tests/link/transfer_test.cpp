// The step machines run against the virtual radio's logic in-process: frames go to the radio, its echo
// and replies come back in batches of a chosen size, and silence is a watchdog tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>

#include "files/backup_archives.h"
#include "image/alignment_rule.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"
#include "image_text.h"
#include "link/stopped_transfer.h"
#include "link/link_messages.h"
#include "link/transfer.h"
#include "sim/pattern_memory.h"
#include "sim/virtual_radio.h"

using namespace zr;

namespace {

// Couples a TransferMachine to a VirtualRadio with no port. Each frame the machine sends goes
// straight to the radio, and the radio's output waits in an inbox. Every other event the machine
// emits is recorded for the test to check.
struct Link {
    TransferMachine machine;
    VirtualRadio radio;
    size_t piece = 0; // bytes per receive event; 0: each output of the radio as one event
    // Watchdog ticks delivered before the first byte of each reply, to show a step still has time
    // after them.
    int ticksBeforeEachReply = 0;

    std::vector<SendFrame> sent;
    std::vector<double> bars;
    std::vector<std::string> barTexts;
    std::vector<std::string> lines;
    std::vector<Restarting> restarts;
    std::vector<AlignmentDecided> decided;
    std::optional<std::string> finished, question, refused;
    // Counts only events that arm the watchdog; disarming adds nothing.
    int watchdogArms = 0;
    std::function<void(const Restarting&)> onRestart;

    // Receive batches not yet given to the machine, oldest first.
    std::deque<std::vector<uint8_t>> inbox;

    Link(TransferKind kind, std::string image, const std::array<uint8_t, 512>& memory, RadioFaults faults = {},
         TransferOptions options = {})
        : machine(kind, std::move(image), std::move(options)), radio(memory, faults) {}

    // Handles events in the order the machine emitted them. A SendFrame reaches the radio at once,
    // so its replies are queued before the next event is handled.
    void Handle(const TransferEvents& events) {
        for (const auto& e : events) {
            if (auto* s = std::get_if<SendFrame>(&e)) {
                sent.push_back(*s);
                for (auto& o : radio.Receive(s->bytes)) {
                    if (piece == 0) {
                        inbox.push_back(o.bytes);
                    } else {
                        // Cuts each radio output into pieces of at most piece bytes; the last
                        // piece holds the remainder.
                        for (size_t i = 0; i < o.bytes.size(); i += piece)
                            inbox.emplace_back(o.bytes.begin() + i,
                                               o.bytes.begin() + std::min(o.bytes.size(), i + piece));
                    }
                }
            } else if (auto* l = std::get_if<SetLine>(&e)) {
                lines.push_back(l->settings);
            } else if (auto* w = std::get_if<WatchdogChange>(&e)) {
                watchdogArms += w->armed;
            } else if (auto* p = std::get_if<ProgressChange>(&e)) {
                bars.push_back(p->value);
                if (p->withText) barTexts.push_back(ProgressText(p->value, false));
            } else if (auto* d = std::get_if<AlignmentDecided>(&e)) {
                decided.push_back(*d);
            } else if (auto* r = std::get_if<Restarting>(&e)) {
                restarts.push_back(*r);
                inbox.clear(); // whatever was still on its way belongs to the abandoned attempt
                if (onRestart) onRestart(*r);
            } else if (auto* f = std::get_if<TransferFinished>(&e)) {
                // Any of these three recorded results ends Run's loop: a finished image, a
                // question to the user, or a refusal.
                finished = f->image;
            } else if (auto* q = std::get_if<RetryQuestion>(&e)) {
                question = q->reason;
            } else if (auto* x = std::get_if<TransferRefused>(&e)) {
                refused = x->reason;
            }
        }
    }

    // Runs until the transfer finishes, asks, is refused, or 200 idle ticks pass.
    void Run() {
        Handle(machine.Start());
        // Arriving bytes never reset idle, so 200 caps all the ticks given while the inbox is
        // empty, over the whole run.
        for (int idle = 0; idle < 200 && !finished && !question && !refused;) {
            if (inbox.empty()) {
                Handle(machine.WatchdogTick());
                ++idle;
                continue;
            }
            // Extra ticks go in only while no reply byte has arrived for the current step, so they
            // come before each reply's first batch.
            if (ticksBeforeEachReply && machine.rxHex().empty())
                for (int t = 0; t < ticksBeforeEachReply; ++t) Handle(machine.WatchdogTick());
            auto batch = std::move(inbox.front());
            inbox.pop_front();
            // Received may send the next frame, whose reply joins the back of the inbox.
            Handle(machine.Received(batch));
        }
    }

    std::vector<std::string> CommandNames() const {
        std::vector<std::string> out;
        // Info gives each sent command's name, so the whole sequence can be compared.
        for (const auto& s : sent) out.push_back(Info(s.command).name);
        return out;
    }
};

// An identity block's digits with its checksum sealed.
std::string SealedIdentity(std::string_view digits) {
    // BytesOf throws on digit text that is not whole pairs.
    auto bytes = test::BytesOf(digits);
    // The checksum goes in the last identity byte, so the digits must cover all kIdentityBytes
    // bytes.
    SealChecksumAt(bytes, kIdentityBytes - 1);
    return test::Hex(bytes);
}

// A write or restore reads the radio's alignment blocks (97-101) before its first ProgramWrite.
std::vector<std::string> ExpectedCommands(const char* blockCommand) {
    // A read is 4 + 32 + 1 = 37 commands; a write or restore adds 5 ProgramReads, 42 in all.
    std::vector<std::string> v{"StartProgram", "ReadModel", "StartProgram", "Rate9600"};
    if (std::string(blockCommand) == "ProgramWrite") v.insert(v.end(), 5, "ProgramRead");
    v.insert(v.end(), 32, blockCommand);
    v.push_back("Rate1200");
    return v;
}

} // namespace

class ReadInPieces : public ::testing::TestWithParam<size_t> {};

TEST_P(ReadInPieces, CompleteReadSends37CommandsAndReturnsTheRadiosMemory) {
    const auto memory = PatternMemory(3);
    Link link(TransferKind::Read, "", memory);
    // 0 passes each radio output whole. 1, 5 and 1000 cut each output into pieces of that size, so
    // a reply can reach the machine across many receive events.
    link.piece = GetParam();
    link.Run();

    ASSERT_TRUE(link.finished) << link.question.value_or("");
    EXPECT_EQ(*link.finished, ImageFromMemory(memory));
    EXPECT_EQ(link.CommandNames(), ExpectedCommands("ProgramRead"));
    // The 37th command, Rate1200, has this exact text.
    EXPECT_EQ(link.sent[36].text, "0023000000");
    for (int b = 0; b < 32; ++b) EXPECT_EQ(link.sent[4 + b].text, CommandText(Command::ProgramRead, 96 + b));
    // Only two SetLine events occur: the line starts at 1200 and later moves to 9600.
    EXPECT_EQ(link.lines, (std::vector<std::string>{"1200,e,7,1", "9600,e,7,1"}));
    EXPECT_TRUE(link.restarts.empty());
    // After the finish, the watchdog is off and the step counter is back at 0.
    EXPECT_FALSE(link.machine.watchdogArmed());
    EXPECT_EQ(link.machine.step(), 0);

    // 0 at the start, 2 4 6 8, then 90/32 per block up to 98, then 100.
    std::vector<double> bars{0, 2, 4, 6, 8};
    // Each block adds 90/32 = 2.8125: block 1 gives 10.8125 and block 32 gives 98.
    for (int b = 1; b <= 32; ++b) bars.push_back(8 + b * 90.0 / 32);
    bars.push_back(100);
    EXPECT_EQ(link.bars, bars);
    EXPECT_DOUBLE_EQ(link.bars[5], 10.8125);
    // The shown text keeps only the whole part of 10.8125.
    EXPECT_EQ(link.barTexts[4], "Progress:10%");
    EXPECT_EQ(link.bars[36], 98);
}

INSTANTIATE_TEST_SUITE_P(Batches, ReadInPieces, ::testing::Values(0, 1, 5, 1000));

TEST(Transfer, EveryStepGetsTheFullWatchdogTimeAfterItsCommand) {
    // One tick passes before every reply: a step timed from an earlier arming would run out.
    Link link(TransferKind::Read, "", PatternMemory(1));
    // One tick comes before each reply's first byte, and the whole run must still finish without a
    // restart.
    link.ticksBeforeEachReply = 1;
    link.Run();
    ASSERT_TRUE(link.finished);
    EXPECT_TRUE(link.restarts.empty());
    EXPECT_EQ(link.watchdogArms, 37); // armed at the start and after every step but the last
}

// A 20-digit serial number to write, or empty to keep the radio's own.
struct WriteCase {
    const char* name;
    std::string serial;
};

class WriteIdentity : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteIdentity, RadioKeepsItsIdentityBlockAndTakesTheRest) {
    const auto radioMemory = PatternMemory(9);
    const std::string image = DefaultImage().hex();
    TransferOptions options;
    options.write.serialNoHex = GetParam().serial;
    Link link(TransferKind::Write, image, radioMemory, {}, options);
    link.Run();
    ASSERT_TRUE(link.finished) << link.question.value_or("");
    EXPECT_EQ(link.CommandNames(), ExpectedCommands("ProgramWrite"));

    // The expected identity is the radio's 32 digits with the first 20 replaced by any new serial,
    // then the image's digits 32 to 35, resealed.
    std::string expectedIdentity = ImageFromMemory(radioMemory).substr(0, 32);
    if (!options.write.serialNoHex.empty()) expectedIdentity.replace(0, 20, options.write.serialNoHex);
    expectedIdentity += image.substr(32, 4);
    expectedIdentity = SealedIdentity(expectedIdentity);

    const std::string written = ImageFromMemory(link.radio.memory());
    EXPECT_EQ(written.substr(0, 36), expectedIdentity);
    // The built-in image is another radio's: the radio keeps its own alignment and takes the rest.
    EXPECT_EQ(link.machine.alignment(), AlignmentWrite::KeepRadios);
    EXPECT_EQ(written.substr(36), KeepRadioAlignment(image, ImageFromMemory(radioMemory))->substr(36));
    EXPECT_EQ(*link.finished, written);
    // The write policy merged the identity before the first block went out.
    ASSERT_EQ(link.decided.size(), 1u);
    // The decided image already carried the merged identity, so the merge used the ReadModel reply
    // before any ProgramWrite.
    EXPECT_EQ(link.decided[0].transferImage.substr(0, 36), expectedIdentity);
    EXPECT_TRUE(CheckImage(written).identity);
    // A sealed section sums to 0 mod 256, so the whole-image checksum survives the merge.
    EXPECT_TRUE(CheckImage(written).image);
}

INSTANTIATE_TEST_SUITE_P(Serial, WriteIdentity,
                         ::testing::Values(WriteCase{"KeepSerial", ""},
                                           WriteCase{"NewSerial", "0123456789ABCDEF0123"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transfer, RestoreWritesTheImageUnchangedWithoutWatchdog) {
    std::string image = ImageFromMemory(PatternMemory(5));
    // Lower-case digits and a CRLF in the middle are still taken as the same image.
    std::transform(image.begin(), image.end(), image.begin(), ::tolower);
    TransferOptions options;
    options.watchdog = false;
    options.write.otherRadio = true; // the pattern radios' serial numbers differ
    // The radio holds pattern 77 but the backup is pattern 5's; otherRadio lets the restore go
    // ahead.
    Link link(TransferKind::Restore, image.substr(0, 500) + "\r\n" + image.substr(500), PatternMemory(77), {},
              options);
    link.Run();
    ASSERT_TRUE(link.finished);
    EXPECT_EQ(ImageFromMemory(link.radio.memory()), ImageFromMemory(PatternMemory(5)));
    EXPECT_EQ(link.CommandNames(), ExpectedCommands("ProgramWrite"));
    EXPECT_EQ(link.watchdogArms, 0);
    EXPECT_EQ(link.bars.back(), 98); // no 100 and no text after a restore
    EXPECT_TRUE(link.barTexts.empty());
    ASSERT_EQ(link.decided.size(), 1u); // a backup goes in as it is: nothing merged
    EXPECT_EQ(link.decided[0].transferImage, ImageFromMemory(PatternMemory(5)));
}

// Refusal comes at Start: nothing is sent, and the radio's memory stays as it was.
TEST(Transfer, InvalidImageIsRefusedBeforeAnythingIsSent) {
    const std::string good = DefaultImage().hex();
    struct Case {
        TransferKind kind;
        std::string image;
        std::string serial;
    } cases[] = {
        {TransferKind::Write, "", ""},
        {TransferKind::Write, good.substr(1), ""},
        {TransferKind::Write, good + "00", ""},
        {TransferKind::Write, "G" + good.substr(1), ""},
        {TransferKind::Restore, good.substr(0, 1000), ""},
        {TransferKind::Write, good, "0123"},
        {TransferKind::Write, good, "0123456789ABCDEF012X"},
    };
    // The cases are an empty image, 1023 and 1026 digits, a non-hex first digit, a restore of 1000
    // digits, and serial numbers that are too short or hold a non-hex letter.
    for (const auto& c : cases) {
        TransferOptions options;
        options.write.serialNoHex = c.serial;
        Link link(c.kind, c.image, PatternMemory(2), {}, options);
        const auto before = link.radio.memory();
        link.Run();
        EXPECT_TRUE(link.refused) << c.image.size();
        EXPECT_TRUE(link.sent.empty());
        EXPECT_EQ(link.radio.memory(), before);
    }
}

// A fault, a receive piece size, and a piece of text the first restart reason must contain.
struct StallCase {
    const char* name;
    TransferKind kind;
    RadioFaults faults;
    size_t piece;
    const char* reasonPart;
};

class Stalls : public ::testing::TestWithParam<StallCase> {};

// The default two automatic restarts are used up before the user is asked; restartsLeft counts
// down from 1 to 0.
TEST_P(Stalls, RestartTwiceThenAskAndTakeNothing) {
    const StallCase& c = GetParam();
    const auto memory = PatternMemory(4);
    Link link(c.kind, c.kind == TransferKind::Read ? "" : DefaultImage().hex(), memory, c.faults);
    link.piece = c.piece;
    link.Run();
    EXPECT_FALSE(link.finished);
    ASSERT_TRUE(link.question);
    ASSERT_EQ(link.restarts.size(), 2u);
    EXPECT_NE(link.restarts[0].reason.find(c.reasonPart), std::string::npos) << link.restarts[0].reason;
    EXPECT_EQ(link.restarts[0].restartsLeft, 1);
    EXPECT_EQ(link.restarts[1].restartsLeft, 0);
    EXPECT_EQ(link.machine.step(), 0);
    if (c.kind == TransferKind::Read) {
        // Only whole blocks enter a read's image, so even a stop mid-block leaves a multiple of 32
        // digits.
        EXPECT_EQ(link.machine.transferImage().size() % 32, 0u);
    }
    // Stands still while the user is asked.
    const uint8_t late[] = {0x04, 0x30};
    // While the question is open, late bytes and watchdog ticks produce no events.
    EXPECT_TRUE(link.machine.Received(late).empty());
    EXPECT_TRUE(link.machine.WatchdogTick().empty());
}

// Builds a RadioFaults from its defaults with the settings the given function changes.
RadioFaults Faults(std::function<void(RadioFaults&)> f) {
    RadioFaults r;
    f(r);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Stalls,
    ::testing::Values(
        StallCase{"Silent", TransferKind::Read, Faults([](auto& f) { f.silent = true; }), 0, "did not answer StartProgram"},
        StallCase{"NoEcho", TransferKind::Read, Faults([](auto& f) { f.noEcho = true; }), 0, "short"},
        StallCase{"ShortReply", TransferKind::Read, Faults([](auto& f) { f.shortReply = true; }), 3, "short"},
        StallCase{"LongReply", TransferKind::Write, Faults([](auto& f) { f.longReply = true; }), 0, "too long"},
        // Exact steps take the reply when its 13th byte arrives; the extra byte then leads the next
        // exchange, and the first block is refused as out of step.
        StallCase{"LongReplyInPieces", TransferKind::Read, Faults([](auto& f) { f.longReply = true; }), 1,
                  "out of step"},
        StallCase{"NonDigitBlocks", TransferKind::Read, Faults([](auto& f) { f.nonDigitData = true; }), 0,
                  "not digits"},
        StallCase{"NonDigitIdentity", TransferKind::Write, Faults([](auto& f) { f.nonDigitData = true; }), 0,
                  "ReadModel held bytes that are not digits"},
        StallCase{"HangUpInBlocks", TransferKind::Read, Faults([](auto& f) { f.hangUpAfter = 12; }), 0,
                  "nothing came back for ProgramRead"},
        StallCase{"LongBlockRepliesInPieces", TransferKind::Read,
                  Faults([](auto& f) { f.longReply = true, f.faultsFrom = 4; }), 1, "out of step"},
        StallCase{"HangUpInWriteBlocks", TransferKind::Write, Faults([](auto& f) { f.hangUpAfter = 20; }), 0,
                  "nothing came back for ProgramWrite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transfer, LongBlockRepliesInOneBatchAreNeverTaken) {
    // One byte too many in a block reply: it may be a doubled byte ahead of the data as well as one
    // after it, so the data cannot be placed and the block is not taken.
    RadioFaults faults;
    faults.longReply = true;
    faults.faultsFrom = 4;
    const auto memory = PatternMemory(6);
    Link link(TransferKind::Read, "", memory, faults);
    // Pieces of 1000 bytes keep each reply whole, so the extra byte arrives in the same batch as
    // the data.
    link.piece = 1000;
    link.Run();
    EXPECT_FALSE(link.finished);
}

TEST(Transfer, RestartAfterStallInBlocksBeginsWithAnEmptyImage) {
    RadioFaults faults;
    // 15 answered frames are StartProgram, ReadModel, StartProgram, Rate9600 and 11 ProgramReads;
    // the 16th, a ProgramRead, gets no answer.
    faults.hangUpAfter = 15;
    const auto memory = PatternMemory(8);
    Link link(TransferKind::Read, "", memory, faults);
    // By the restart the half-read image has been cleared, and lifting the faults lets the second
    // attempt run through.
    link.onRestart = [&](const Restarting&) {
        EXPECT_TRUE(link.machine.transferImage().empty());
        link.radio.setFaults({}); // the radio comes back
    };
    link.Run();
    ASSERT_TRUE(link.finished);
    EXPECT_EQ(link.restarts.size(), 1u);
    EXPECT_EQ(*link.finished, ImageFromMemory(memory));
    // 16 frames of the first attempt plus the full 37 of the second.
    EXPECT_EQ(link.sent.size(), 16u + 37u); // the 16th went unanswered
}

// Silence is noticed on every second tick: restarts at ticks 2 and 4, then the question at tick 6
// once both restarts are used.
TEST(Transfer, SilentRadioIsRestartedEveryTwoTicksThenAsked) {
    RadioFaults faults;
    faults.silent = true;
    faults.noEcho = true;
    // No radio is coupled here, so ticks alone drive the machine.
    TransferMachine m(TransferKind::Read);
    m.Start();
    int restarts = 0;
    for (int tick = 1; tick <= 6; ++tick) {
        const auto events = m.WatchdogTick();
        const bool restarted = std::any_of(events.begin(), events.end(),
                                           [](const auto& e) { return std::holds_alternative<Restarting>(e); });
        const bool asked = std::any_of(events.begin(), events.end(),
                                       [](const auto& e) { return std::holds_alternative<RetryQuestion>(e); });
        restarts += restarted;
        EXPECT_EQ(restarted, tick == 2 || tick == 4) << tick;
        EXPECT_EQ(asked, tick == 6) << tick;
    }
    EXPECT_EQ(restarts, 2);
    // Asked again on the next user start with fresh restarts.
    m.Start();
    EXPECT_EQ(m.restartsLeft(), 2);
    EXPECT_EQ(m.step(), 1);
}

TEST(Transfer, WriteKeepsItsImageAcrossAutomaticRestarts) {
    RadioFaults faults;
    faults.hangUpAfter = 10;
    const std::string image = DefaultImage().hex();
    Link link(TransferKind::Write, image, PatternMemory(3), faults);
    link.onRestart = [&](const Restarting&) {
        // At the restart the image from digit 36 on is unchanged; only the identity before it is
        // merged from the radio.
        EXPECT_EQ(link.machine.transferImage().substr(36), image.substr(36));
        link.radio.setFaults({});
    };
    link.Run();
    ASSERT_TRUE(link.finished);
    EXPECT_EQ(ImageFromMemory(link.radio.memory()).substr(36),
              KeepRadioAlignment(image, ImageFromMemory(PatternMemory(3)))->substr(36));
}

TEST(Transfer, BytesAfterTheEndAreIgnored) {
    Link link(TransferKind::Read, "", PatternMemory(1));
    link.Run();
    ASSERT_TRUE(link.finished);
    const uint8_t more[] = {0x04, 0x30, 0x30};
    // After the end, stray bytes produce no events and the machine stays at step 0.
    EXPECT_TRUE(link.machine.Received(more).empty());
    EXPECT_EQ(link.machine.step(), 0);
}

TEST(Merge, IdentityFromRadioSerialOptionalByte16FromImage) {
    Image image = DefaultImage();
    // Byte 16 of the image, digits 32 to 33, is set to 0x5A so its path into the merged identity
    // can be traced.
    image[16] = 0x5A;
    const std::string header(32, 'C');
    const std::vector<uint8_t> block(16, 0xCC);
    Image merged = image;
    // With an empty serial, the 16 radio bytes of 0xCC become the first 32 digits, all 'C'.
    MergeRadioHeader(merged, block, "");
    const std::string identity = merged.hex().substr(0, 36);
    EXPECT_EQ(identity.substr(0, 34), header + "5A");
    // Digits 34 to 35 come from RepairCount over the 32 radio digits, 5A, and 00 in their own
    // place.
    EXPECT_EQ(identity.substr(34), RepairCount(header + "5A00"));
    // Everything from digit 36 on is the image's.
    EXPECT_EQ(merged.hex().substr(36), image.hex().substr(36));

    Image withSerial = image;
    // A 20-digit serial replaces the first 20 digits, and the radio block's other 12 digits stay.
    MergeRadioHeader(withSerial, block, "11111111112222222222");
    EXPECT_EQ(withSerial.hex().substr(0, 32), "11111111112222222222CCCCCCCCCCCC");
}

// How much of the image a stopped write or restore has sent, and the radio's identity as it answered.
TEST(Transfer, BlocksWrittenCountsEveryProgramWriteSentSinceTheUserStart) {
    // hangUpAfter counts answered frames. Before its first ProgramWrite, a write sends nine
    // frames: StartProgram, ReadModel, StartProgram, Rate9600 and five alignment ProgramReads.
    struct Case {
        const char* name;
        TransferKind kind;
        int hangUpAfter; // frames the radio answers; -1 never hangs up
        int blocks;
        bool identityRead;
    } cases[] = {
        {"read never writes", TransferKind::Read, -1, 0, false},
        {"whole write", TransferKind::Write, -1, 32, true},
        {"whole restore", TransferKind::Restore, -1, 32, true},
        {"silent from the start", TransferKind::Write, 0, 0, false},
        {"dead after the identity", TransferKind::Write, 2, 0, true},
        {"dead after the speed change", TransferKind::Write, 4, 0, true},
        {"dead reading the alignment", TransferKind::Write, 7, 0, true},
        // The first block is sent once the alignment is read: from then on the radio may have changed.
        {"dead after the alignment", TransferKind::Write, 9, 1, true},
        {"dead in the blocks", TransferKind::Write, 19, 11, true},
        {"restore dead in the blocks", TransferKind::Restore, 25, 17, true},
    };
    // As worked counts, 19 answered frames are 9 plus 10 writes, so the 11th write went out
    // unanswered. A restore with 25 has 16 writes answered and the 17th sent.
    for (const auto& c : cases) {
        RadioFaults faults;
        faults.hangUpAfter = c.hangUpAfter;
        const auto memory = PatternMemory(9);
        TransferOptions options;
        options.write.otherRadio = true;
        Link link(c.kind, c.kind == TransferKind::Read ? "" : DefaultImage().hex(), memory, faults, options);
        link.Run();
        // Restarts begin again from StartProgram and send fewer blocks: the most of any attempt counts.
        EXPECT_EQ(link.machine.blocksWritten(), c.blocks) << c.name;
        // The identity from ReadModel is the radio's first 32 digits, and it stays empty when
        // ReadModel got no answer.
        if (c.identityRead && c.kind != TransferKind::Read)
            EXPECT_EQ(link.machine.radioIdentity(), ImageFromMemory(memory).substr(0, 32)) << c.name;
        else if (c.kind != TransferKind::Read)
            EXPECT_TRUE(link.machine.radioIdentity().empty()) << c.name;
    }
}

TEST(StoppedTransfer, SaysWhatTheRadioHoldsAndHowToRecover) {
    struct Case {
        TransferKind kind;
        int blocks;
        std::string backup;
        Language lang;
        std::vector<std::string> parts;
    } cases[] = {
        {TransferKind::Read, 5, "", Language::English, {}},
        {TransferKind::Write, 0, "/b/x.rox", Language::English, {"The radio is unchanged"}},
        {TransferKind::Write, 0, "", Language::Chinese, {"对讲机未被改写"}},
        {TransferKind::Write, 11, "/b/2026-12-04(9.05.07).rox", Language::English,
         {"part of the image (11 of 32 blocks", "Write again", "the backup this run made of this radio: /b/2026-12-04(9.05.07).rox"}},
        {TransferKind::Write, 1, "", Language::English, {"(1 of 32", "No backup of this radio was made in this run"}},
        // Every block sent, only the end unconfirmed: read to be sure, never "part of the image".
        {TransferKind::Restore, 32, "/b/y.rox", Language::English,
         {"All 32 blocks were sent; the radio did not confirm the end: read it to be sure", "restore again", "/b/y.rox"}},
        {TransferKind::Write, 32, "", Language::English, {"All 32 blocks were sent", "write again."}},
        {TransferKind::Write, 32, "", Language::Chinese, {"全部32块都已发送，但对讲机没有确认结束", "请重新写频"}},
        {TransferKind::Write, 31, "", Language::English, {"part of the image (31 of 32 blocks"}},
        {TransferKind::Write, 3, "/b/y.rox", Language::Chinese, {"已发送32块中的3块", "请重新写频", "本次运行为这台对讲机所做的备份：/b/y.rox"}},
        {TransferKind::Restore, 3, "", Language::Chinese, {"请重新恢复", "本次运行没有为这台对讲机做过备份"}},
    };
    // Each case lists pieces that must appear; an empty list means a read produces no text at all.
    for (const auto& c : cases) {
        const std::string text = StoppedTransferText({c.kind, c.blocks, c.backup}, c.lang);
        if (c.parts.empty()) EXPECT_EQ(text, "");
        for (const auto& part : c.parts) EXPECT_NE(text.find(part), std::string::npos) << text << " / " << part;
    }
}

TEST(StoppedTransfer, FailingChecksNamesEachCheckThatDoesNotHold) {
    const std::string good = DefaultImage().hex();
    // Sets the low digit of one byte to 1 if it was 0 and to 0 otherwise, so that byte's value
    // always changes.
    auto flip = [&](int byte) {
        std::string t = good;
        t[size_t(2 * byte + 1)] = t[size_t(2 * byte + 1)] == '0' ? '1' : '0';
        return t;
    };
    EXPECT_EQ(FailingChecks(good), "");
    // Byte 3 lies in the identity section, byte 30 in the alignment and byte 500 in neither; the
    // image checksum fails each time.
    EXPECT_EQ(FailingChecks(flip(3)), "the identity checksum, the image checksum");
    EXPECT_EQ(FailingChecks(flip(30)), "the alignment checksum, the image checksum");
    EXPECT_EQ(FailingChecks(flip(500)), "the image checksum");
    // The signalling address sits in the options section: both fail.
    EXPECT_NE(FailingChecks(flip(89)).find("the signalling address"), std::string::npos);
    // FailingChecks finds at least one failing check in a pattern memory.
    EXPECT_NE(FailingChecks(ImageFromMemory(PatternMemory(1))), "");
}

// Whose alignment goes in, judged on the radio that answers: its serial number against the image's.
TEST(AlignmentRule, AWriteJudgesTheRadioThatAnswers) {
    const auto radio = PatternMemory(9);
    const std::string own = ImageFromMemory(radio);
    std::string edited = DefaultImage().hex();
    const std::string identity =
        SealedIdentity(own.substr(0, 20) + edited.substr(20, 16)); // read from this radio, trims edited since
    // The edited image now carries this radio's serial, with its identity sealed.
    edited.replace(0, 36, identity);
    struct Case {
        const char* name;
        std::string image;
        ImageOrigin origin;
        bool chose;
        AlignmentWrite decision;
        std::string expectedFrom36;
    } cases[] = {
        {"read from this radio", edited, OriginOfRead(test::Img(own)), false, AlignmentWrite::AsIs, edited.substr(36)},
        {"another radio's", DefaultImage().hex(), OriginOfFile(Image{PatternMemory(3)}), false,
         AlignmentWrite::KeepRadios, KeepRadioAlignment(DefaultImage().hex(), own)->substr(36)},
        {"another radio's by choice", DefaultImage().hex(), OriginOfFile(Image{PatternMemory(3)}), true,
         AlignmentWrite::ImagesByChoice, DefaultImage().hex().substr(36)},
        {"built-in data", edited, ImageOrigin{}, false, AlignmentWrite::KeepRadios, KeepRadioAlignment(edited, own)->substr(36)},
        // The serial number in the bytes is this radio's (a write merged it), the data came from a file of another.
        {"another radio's file bearing this serial", edited, OriginOfFile(Image{PatternMemory(3)}), false,
         AlignmentWrite::KeepRadios, KeepRadioAlignment(edited, own)->substr(36)},
    };
    // Each case writes to the same radio and checks the alignment decision, the digits from 36 on,
    // and the radio head the machine read.
    for (const auto& c : cases) {
        TransferOptions options;
        options.write.origin = c.origin;
        options.write.writeAlignment = c.chose;
        Link link(TransferKind::Write, c.image, radio, {}, options);
        link.Run();
        ASSERT_TRUE(link.finished) << c.name;
        EXPECT_EQ(link.machine.alignment(), c.decision) << c.name;
        const std::string written = ImageFromMemory(link.radio.memory());
        EXPECT_EQ(written.substr(36), c.expectedFrom36) << c.name;
        // radioHead is the first kAlignmentHeadBytes bytes of the answering radio, as digits.
        EXPECT_EQ(link.machine.radioHead(), own.substr(0, 2 * kAlignmentHeadBytes)) << c.name;
        EXPECT_TRUE(CheckImage(written).allHold()) << c.name; // never an image whose checks fail
    }
}

TEST(AlignmentRule, AWriteThatCannotReadTheAlignmentWritesNothing) {
    RadioFaults faults;
    faults.hangUpAfter = 6; // dead after the first two alignment blocks
    const auto radio = PatternMemory(9);
    Link link(TransferKind::Write, DefaultImage().hex(), radio, faults);
    link.Run();
    // Restarts end in a question, and the first restart's reason names the alignment read.
    ASSERT_TRUE(link.question);
    EXPECT_NE(link.restarts[0].reason.find("reading the radio's alignment: nothing came back for ProgramRead"),
              std::string::npos)
        << link.restarts[0].reason;
    // No ProgramWrite went out, so the radio's memory is untouched.
    EXPECT_EQ(link.machine.blocksWritten(), 0);
    EXPECT_EQ(link.radio.memory(), radio);
}

TEST(Restore, AnotherRadiosBackupIsRefusedAfterReadModelUnlessAccepted) {
    const auto radio = PatternMemory(9);
    const std::string backup = DefaultImage().hex(); // serial ZR18000001; the radio's is another
    // Without otherRadio the restore stops after ReadModel, because the radio's serial differs
    // from the backup's.
    Link refused(TransferKind::Restore, backup, radio);
    refused.Run();
    ASSERT_TRUE(refused.refused);
    EXPECT_NE(refused.refused->find("the backup is of radio ZR18000001, but this radio is "), std::string::npos)
        << *refused.refused;
    EXPECT_TRUE(refused.machine.otherRadioRefused());
    // Only two commands went out, and the watchdog is off.
    EXPECT_EQ(refused.CommandNames(), (std::vector<std::string>{"StartProgram", "ReadModel"}));
    EXPECT_EQ(refused.radio.memory(), radio);
    EXPECT_FALSE(refused.machine.watchdogArmed());

    TransferOptions accept;
    accept.write.otherRadio = true;
    Link restored(TransferKind::Restore, backup, radio, {}, accept);
    restored.Run();
    ASSERT_TRUE(restored.finished);
    EXPECT_EQ(ImageFromMemory(restored.radio.memory()), backup); // exact: identity and alignment included

    // The radio's own backup needs no question.
    Link own(TransferKind::Restore, ImageFromMemory(radio), PatternMemory(9));
    own.Run();
    EXPECT_TRUE(own.finished);
}

TEST(StoppedTransfer, TheBackupNamedIsThisRunsOfThisVeryRadio) {
    const std::string radio = ImageFromMemory(PatternMemory(3));
    // twin takes the radio's first 32 digits but keeps its own data past them, so the serial
    // matches and the head does not.
    std::string twin = ImageFromMemory(PatternMemory(40)); // the same serial number, its own calibration
    twin.replace(0, 32, radio.substr(0, 32));
    std::string later = radio; // this radio read again, channels changed meanwhile
    SetByte(later, 200, 0x11);
    // The head covers more than the 32 serial digits, which is what tells twin apart.
    const std::string head = radio.substr(0, 2 * kAlignmentHeadBytes);
    EXPECT_EQ(BackupOfThisRadio({{"a.rox", radio}, {"twin.rox", twin}}, head), "a.rox");
    // Of two matching backups, the later one in the list, b.rox, is named.
    EXPECT_EQ(BackupOfThisRadio({{"a.rox", radio}, {"b.rox", later}, {"twin.rox", twin}}, head), "b.rox");
    EXPECT_EQ(BackupOfThisRadio({{"twin.rox", twin}}, head), "");
    EXPECT_EQ(BackupOfThisRadio({}, head), "");
    // A head cut to 64 digits names nothing, as when the alignment was never fully read.
    EXPECT_EQ(BackupOfThisRadio({{"a.rox", radio}}, head.substr(0, 64)), ""); // alignment never read
}
