// What replacing the channel table changes, channel by channel: the question an import asks first.
#pragma once

#include <string>
#include <vector>

#include "image/radio_model.h"

namespace zr {

struct ChannelChange {
    enum class Kind { Added, Removed, Changed };
    int channel = 0;
    Kind kind = Kind::Changed;
    ChannelRow before, after;
};

struct TableChange {
    int channelsBefore = 0, channelsAfter = 0; // rows with a receive frequency
    int unchanged = 0;                         // channels in both tables with the same cells
    std::vector<ChannelChange> changes;
    std::vector<int> gaps;                     // empty channels below the last one of the new table
    bool none() const { return changes.empty(); }
};

TableChange CompareTables(const ChannelGrid& before, const ChannelGrid& after);

// "145.50000 / 145.50000, 67.0 / D023N, High, None / 01" (receive / transmit pairs); "-" for no transmit.
std::string ChannelRowText(const ChannelRow& row);

// The change as lines a person reads before saying yes.
std::string TableChangeText(const TableChange& change, Language lang);

// The channels that held data and are rewritten or emptied, a line each ("channel 3: before -> after"):
// what a paste asks about, as it cannot be undone. Empty when the change only adds channels.
std::string OverwrittenChannelsText(const TableChange& change, Language lang);

} // namespace zr
