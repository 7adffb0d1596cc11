// The channel table as the sheet a dealer prints and files with the radio: the radio's identity, its
// sixteen channel slots as the grid shows them, the settings a user notices, and lines to sign.
#pragma once

#include <string>

#include "image/radio_model.h"

namespace zr {

struct ChannelSheet {
    std::string model;    // "ZR18"
    std::string serial;   // as the identity shows it
    std::string version;  // "23.06"
    std::string date;     // the day it is printed, as the system writes short dates
    RadioSettings settings;
    ChannelGrid grid{};
};

// HTML for a text document (Qt's rich-text subset): headings in the interface language, every text
// escaped.
std::string ChannelSheetHtml(const ChannelSheet& sheet, Language lang);

// Text made safe inside HTML.
std::string HtmlEscaped(std::string_view text);

} // namespace zr
