// What the developer panel computes without a window: block checksum read-outs, the block listing of
// an image and the two fixed identification texts it sends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "image/tones.h"

namespace zr {

// "Torva-Ver5.1", sent as a command frame.
constexpr std::string_view kVersionFrameHex = "546F7276612D566572352E31";
// "This software belongs to Torva company", sent as raw bytes.
constexpr std::string_view kOwnershipSentenceHex =
    "5468697320736F6674776172652062656C6F6E677320746F20546F72766120636F6D70616E79";

struct BlockChecksum {
    std::string label;  // UTF-8, e.g. "机型补码为："
    std::string digits; // the value the encoder writes into the block's checksum byte
    std::string text() const { return label + digits; }
};

// The six read-outs in the panel's order: identity, alignment, options, channel, signalling, whole
// image. Computed on copies (checksum byte set to 00, then RepairCount); the memory text is untouched.
std::vector<BlockChecksum> BlockChecksums(std::string_view memoryText, Language lang = Language::Chinese);

struct ImageBlock {
    std::string name; // UTF-8 caption for the read-out
    std::string hex;
};
// The sections of an image and what follows them, as the split finds them.
std::vector<ImageBlock> ImageBlocks(std::string_view memoryText, Language lang = Language::Chinese);
// A block's digits in lines of 16 bytes, so that a message box shows all of them.
std::string BlockLines(std::string_view hex);

// The panel's refusal to write a memory table that is not a whole image.
std::string UnwritableTableText(Language lang);

} // namespace zr
