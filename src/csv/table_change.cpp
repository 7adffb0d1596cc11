/*
 * Compares the old and new channel grids slot by slot, and turns the result into the text an
 * import or paste shows before it goes ahead. A slot counts as holding a channel only when its
 * receive frequency is non-empty. CompareTables collects the counts, the unchanged channels, the
 * per-channel changes and the gaps, and the text functions read only that TableChange.
 */
#include "csv/table_change.h"

#include "csv/channel_values.h"

namespace zr {

TableChange CompareTables(const ChannelGrid& before, const ChannelGrid& after) {
    TableChange t;
    int last = 0;
    for (int i = 1; i <= kMaxChannels; ++i) {
        const ChannelRow &b = before[size_t(i - 1)], &a = after[size_t(i - 1)];
        const bool hadIt = !b.rxFreq.empty(), hasIt = !a.rxFreq.empty();
        t.channelsBefore += hadIt;
        t.channelsAfter += hasIt;
        if (hasIt) last = i;
        // Two empty slots are skipped even if their other cells differ, so leftovers in an empty
        // row never show up as a change.
        if (!hadIt && !hasIt) continue;
        if (hadIt && hasIt && a == b) {
            ++t.unchanged;
            continue;
        }
        // A change that is neither an addition nor a removal means both slots hold a channel with
        // some cell different.
        const auto kind = !hadIt ? ChannelChange::Kind::Added
                                 : (!hasIt ? ChannelChange::Kind::Removed : ChannelChange::Kind::Changed);
        t.changes.push_back({i, kind, b, a});
    }
    // Gaps are the empty slots before the last filled one of the new grid: with channels 1, 2 and
    // 5 filled, the gaps are 3 and 4.
    for (int i = 1; i < last; ++i)
        if (after[size_t(i - 1)].rxFreq.empty()) t.gaps.push_back(i);
    return t;
}

std::string ChannelRowText(const ChannelRow& r) {
    // Only the transmit frequency and power get "-" when empty; the tone and signalling texts are
    // printed as they are.
    return r.rxFreq + " / " + (r.txFreq.empty() ? "-" : r.txFreq) + ", " + r.rxTone + " / " + r.txTone + ", " +
           (r.power.empty() ? "-" : r.power) + ", " + r.rxSignal + " / " + r.txSignal;
}

std::string TableChangeText(const TableChange& t, Language lang) {
    std::string s = Say(lang, "导入将替换整个信道表：现有 ", "The import replaces the whole channel table: ") +
                    std::to_string(t.channelsBefore) + Say(lang, " 个信道，导入后 ", " channels now, ") +
                    std::to_string(t.channelsAfter) + Say(lang, " 个。\r\n", " after.\r\n");
    for (const ChannelChange& c : t.changes) {
        s += Say(lang, "信道 ", "channel ") + std::to_string(c.channel) + ": ";
        switch (c.kind) {
        case ChannelChange::Kind::Added: s += Say(lang, "新增 ", "new ") + ChannelRowText(c.after); break;
        case ChannelChange::Kind::Removed: s += Say(lang, "清空（原为 ", "emptied (was ") + ChannelRowText(c.before) + ")"; break;
        case ChannelChange::Kind::Changed: s += ChannelRowText(c.before) + " -> " + ChannelRowText(c.after); break;
        }
        s += "\r\n";
    }
    if (t.unchanged) s += std::to_string(t.unchanged) + Say(lang, " 个信道不变。\r\n", " channels stay as they are.\r\n");
    for (int g : t.gaps)
        s += Say(lang, "信道 ", "Channel ") + std::to_string(g) +
             Say(lang, " 为空但后面还有信道：保存或写频时会询问，并保留内存中原有的该信道。\r\n",
                 " is empty but channels follow it: saving or writing asks about it and keeps what the image "
                 "holds there.\r\n");
    return s;
}

std::string OverwrittenChannelsText(const TableChange& t, Language lang) {
    std::string s;
    for (const ChannelChange& c : t.changes)
        if (c.kind != ChannelChange::Kind::Added)
            s += Say(lang, "信道 ", "channel ") + std::to_string(c.channel) + ": " + ChannelRowText(c.before) + " -> " +
                 (c.after.rxFreq.empty() ? Say(lang, "（清空）", "(emptied)") : ChannelRowText(c.after)) + "\r\n";
    return s;
}

} // namespace zr
