// Whole channel rows as tab-separated text, so they go to and from a spreadsheet through the clipboard.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "csv/channel_csv.h"
#include "image/result.h"

namespace zr {

// Channels first..last (1-16): one line each, the channel number then the seven cells as the grid
// shows them, tab-separated, CR LF after each line.
std::string CopyChannelRows(const ChannelGrid& grid, int first, int last);

struct ChannelPaste {
    std::vector<std::pair<int, ChannelRow>> rows;  // channel and its new cells; an empty receive
                                                   // frequency empties the channel
    RejectedRows rejected;                         // checked as an import checks its rows; each
                                                   // leaves its channel as it was
    std::vector<std::string> notes;
};

// Rows from a spreadsheet or from CopyChannelRows go to channels at, at + 1, ... in turn. A line of eight
// columns starts with the channel number (not used: rows land where they are pasted); seven are the
// cells alone. Text whose first line names the CSV columns (Location, Frequency, ...) is read as a
// channel list instead, each row going to its Location. Text with no rows, or a channel list refused
// whole, gives the reason: nothing in it can be pasted.
Result<ChannelPaste> PasteChannelRows(std::string_view text, int at, Language lang);

} // namespace zr
