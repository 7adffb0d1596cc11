// The radio's command set. The table is the one place that knows each command's template, what the
// radio answers and how much the receive text must hold before a step may go on.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zr {

enum class Command { StartProgram, ReadModel, Rate9600, ProgramRead, ProgramWrite, Rate1200 };

struct CommandInfo {
    Command command;
    const char* name;
    const char* templateText;
    int replyBytes;     // what the radio sends back after the echo of the frame
    int waitChars;      // received characters (two per byte, echo included) the step waits for
    bool exactLength;   // true: exactly waitChars; false: at least
    int errorCode;      // the #00n reported when the command cannot be sent
};

// Block numbers 96-127 address radio memory 0x600-0x7F0 (16 bytes each), image bytes 0-511.
constexpr int kFirstBlock = 96;
constexpr int kEndBlock = 128;
constexpr int kBlockCount = kEndBlock - kFirstBlock;
constexpr int kBlockDigits = 32;

constexpr const char* kSlowLine = "1200,e,7,1";
constexpr const char* kFastLine = "9600,e,7,1";

// Ordered as the Command enum.
constexpr std::array<CommandInfo, 6> kCommands{{
    {Command::StartProgram, "StartProgram", "0021000000", 13, 52, true, 3},
    {Command::ReadModel, "ReadModel", "007911B600", 47, 120, true, 4},
    {Command::Rate9600, "Rate9600", "002E0200000030", 13, 60, true, 6},
    {Command::ProgramRead, "ProgramRead", "007911B600", 47, 120, false, 2},
    {Command::ProgramWrite, "ProgramWrite", "005911B60000", 13, 120, false, 7},
    {Command::Rate1200, "Rate1200", "0023000000", 13, 52, false, 5},
}};

constexpr const CommandInfo& Info(Command c) { return kCommands[static_cast<size_t>(c)]; }

// The command's text without checksum. Block commands get the counter's two hex digits at characters
// 8-9, so characters 8-10 hold the radio address 16 * counter; ProgramWrite appends the block's digits.
std::string CommandText(Command c, int blockCounter = kFirstBlock, std::string_view blockDigits = {});

// The block counter's digits of image text: characters 32 * (counter - 96) onwards, 32 of them.
std::string BlockDigits(std::string_view image, int blockCounter);

} // namespace zr
