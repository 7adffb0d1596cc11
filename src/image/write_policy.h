// What a write or a restore may put into the radio, decided in one place before any block is sent:
// the radio keeps its identity block (with a new serial number when one is armed), the alignment rule
// chooses whose trims go in, and a backup of another radio is refused unless the user accepted it.
// Pure: the transfer machine calls it with what it read from the radio and sends what it returns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "image/alignment_rule.h"
#include "image/image.h"
#include "image/image_origin.h"
#include "image/result.h"

namespace zr {

struct WriteOrder {
    ImageOrigin origin;        // where the image to write came from
    std::string serialNoHex;   // write: a new serial number (20 digits), empty when not armed
    bool writeAlignment = false; // write: the user chose to put the image's alignment into another radio
    bool otherRadio = false;   // restore: the user accepted a backup whose serial number is not the radio's
};

// Whether the order can be carried out at all (a malformed serial number); checked before anything is sent.
Result<void> CheckWriteOrder(const WriteOrder& order);

struct WritePlan {
    Image image; // the image as it goes into the radio
    AlignmentWrite alignment = AlignmentWrite::AsIs;
};

// A write: the image with the radio's identity merged and the alignment rule applied. radioHead: the
// radio's bytes 0-95 (its identity block and alignment blocks).
WritePlan PlanWrite(const Image& image, const WriteOrder& order, std::span<const uint8_t> radioHead);

// A restore: why this backup must not go into the radio whose identity block this is; nullopt to go on.
std::optional<std::string> RefuseBackup(std::string_view backup, const WriteOrder& order,
                                        std::string_view radioIdentity);

// The radio keeps its own identity block (image bytes 0-15), with the serial number (bytes 0-9) replaced
// when a new one is armed (20 digits, checked by CheckWriteOrder); byte 16 stays from the image and byte
// 17 is resealed.
void MergeRadioHeader(Image& image, std::span<const uint8_t> radioHeaderBlock, std::string_view serialNoHex);

} // namespace zr
