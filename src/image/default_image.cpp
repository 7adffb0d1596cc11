/*
 * Builds the image the program starts with from fixed hexadecimal text. The sections are appended
 * in memory order, channels 4 to 16 come from kDefaultChannelRecord, and the rest is padded with
 * FF. The identity and image checksums are sealed, and the image is built once and kept.
 */
#include "image/default_image.h"

#include "image/hex.h"
#include "image/radio_model.h"
#include "image/sections.h"

namespace zr {

namespace {

// Each byte of the text becomes two upper-case digits: "0" gives "30".
std::string Ascii(std::string_view text) {
    std::string out;
    for (unsigned char c : text) out += ByteHex(c);
    return out;
}

// The text must reach exactly kImageDigits after padding for FromText to succeed.
Image Build() {
    std::string t;
    t += Ascii("ZR18000001");                         // 0-9 serial number
    t += "00062304020200";                            // 10-16, version 23.06
    t += "00";                                        // 17 identity checksum, sealed below
    t += "72720A4A522242020161711921" "2E5606236353" // 18-63 alignment
         "0B2D7909013C2605343331" "2F2E2D2C2B0902DDAA2704000A0AF044";
    t += "CC000049840308090000" "0010FF00FF003CF51E94" // 64-96 options
         "AC00B67DB7A00000000000002C";
    t += Ascii("ZR18/ZR420 HANDHELD RADIO.");         // 97-122 banner
    t += "FFFF" "2F1058";                             // 123-124, channel head
    t += "0182" "00B380A0F100000000012240C8000101";   // channel 1
    t += "0282" "00B380A0F100000000012240C8000001";   // channel 2
    t += "0382" "00B380A0F100000000012240C8000001";   // channel 3
    for (int ch = 4; ch <= 16; ++ch) {
        t += ByteHex(uint8_t(ch));
        // The record's first byte is skipped: the channel number written above takes its place.
        for (size_t k = 1; k < kDefaultChannelRecord.size(); ++k) t += ByteHex(kDefaultChannelRecord[k]);
    }
    t += "5A01BC2E0F001E00704000004539E00000008000000000000000"; // 416-441 signalling
    while (t.size() < size_t(kImageDigits)) t += "FF";
    Image image = *Image::FromText(t);
    // The identity checksum is sealed first, because the image checksum covers byte 17 as well.
    SealSection(image, 0, kIdentityBytes, kIdentityBytes - 1);
    SealSection(image, 0, kImageBytes, kImageChecksumByte);
    return image;
}

} // namespace

const Image& DefaultImage() {
    // A function-local static: built on the first call, once, and the same object is returned
    // afterwards.
    static const Image image = Build();
    return image;
}

} // namespace zr
