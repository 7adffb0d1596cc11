/*
 * Moves channel rows between the grid and a spreadsheet as tab-separated text. CopyChannelRows
 * writes one numbered line per channel. PasteChannelRows reads such lines back in order, starting
 * at a chosen channel, and checks each cell with the same cell parsers the grid uses; when the
 * first line carries the CSV column names, it hands the whole text to ImportChannelsCsv instead. A
 * refused row is collected with its reason and does not stop the paste.
 */
#include "csv/channel_clipboard.h"

#include <algorithm>

#include "csv/channel_values.h"
#include "csv/delimited_text.h"
#include "image/quoted_input.h"

namespace zr {

namespace {

// Both names must appear among the first line's fields, trimmed but case-sensitive, whereas
// ImportChannelsCsv matches header names case-insensitively.
bool NamesCsvColumns(const TextRecord& first) {
    bool location = false, frequency = false;
    for (const auto& f : first.fields) {
        const std::string_view t = Trimmed(f);
        location |= t == "Location";
        frequency |= t == "Frequency";
    }
    return location && frequency;
}

struct PastedRow {
    ChannelRow row;
    std::vector<std::string> notes;
};

// The seven cells of a pasted line; the reason when one cannot go into the radio.
Result<PastedRow> RowFromCells(const std::vector<std::string>& c, Language lang) {
    // An empty receive frequency gives an all-empty row, which empties the channel whatever the
    // other six cells hold.
    if (Trimmed(c[0]).empty()) return PastedRow{};
    const Result<CellValue> rx = FrequencyCell(c[0], Say(lang, "接收频率", "receive frequency"), lang);
    if (!rx) return Fail(rx.error());
    // An empty transmit cell leaves tx's cell empty; no frequency is derived from receive.
    CellValue tx;
    if (!Trimmed(c[1]).empty()) {
        Result<CellValue> given =
            FrequencyCell(c[1], Say(lang, "发射频率", "transmit frequency"), lang, FreqKind::Transmit);
        if (!given) return Fail(given.error());
        tx = std::move(*given);
    }
    const Result<CellValue> rxTone = ToneCell(c[2], Say(lang, "接收亚音", "receive tone"), lang, FreqKind::Receive);
    if (!rxTone) return Fail(rxTone.error());
    const Result<CellValue> txTone = ToneCell(c[3], Say(lang, "发射亚音", "transmit tone"), lang, FreqKind::Transmit);
    if (!txTone) return Fail(txTone.error());
    // An empty power cell gives level 0, the same level ExportRow writes when no power is set.
    int level = 0;
    if (!Trimmed(c[4]).empty()) {
        const auto named = PowerLevel(c[4]);
        if (!named) return Fail(Say(lang, "功率 ", "power ") + QuotedInput(Trimmed(c[4])) +
                                Say(lang, " 不在功率列表中", " is not High, Middle or Low"));
        level = *named;
    }
    const Result<CellValue> rxSig = SignallingCell(c[5], Say(lang, "接收尾音", "receive signalling"), lang);
    if (!rxSig) return Fail(rxSig.error());
    const Result<CellValue> txSig = SignallingCell(c[6], Say(lang, "发射尾音", "transmit signalling"), lang);
    if (!txSig) return Fail(txSig.error());
    PastedRow out;
    // Only the two frequency cells' notes are collected; the caller prefixes each with its
    // channel.
    for (const CellValue* v : {&*rx, static_cast<const CellValue*>(&tx)})
        if (!v->note.empty()) out.notes.push_back(v->note);
    out.row = ChannelRow{rx->cell, tx.cell, rxTone->cell, txTone->cell, PowerText(level, lang), rxSig->cell,
                         txSig->cell};
    return out;
}

} // namespace

std::string CopyChannelRows(const ChannelGrid& grid, int first, int last) {
    std::string out;
    // The range is clamped to 1..kMaxChannels: first 0 and last 20 copy every channel, and first
    // greater than last gives an empty string.
    for (int i = std::max(first, 1); i <= std::min(last, kMaxChannels); ++i) {
        const ChannelRow& r = grid[size_t(i - 1)];
        out += JoinRecord({std::to_string(i), r.rxFreq, r.txFreq, r.rxTone, r.txTone, r.power, r.rxSignal, r.txSignal},
                          '\t');
    }
    return out;
}

Result<ChannelPaste> PasteChannelRows(std::string_view text, int at, Language lang) {
    ChannelPaste out;
    // A line with nothing on it is no row; the first one tells a channel list from plain rows.
    auto nextRow = [](DelimitedReader& reader, TextRecord& record) {
        // Only a record that is a single blank field is skipped. A line of tabs alone has several
        // empty fields and is therefore a row; seven empty cells, for example, empty their
        // channel.
        while (reader.next(record))
            if (!(record.fields.size() == 1 && record.blank())) return true;
        return false;
    };
    DelimitedReader reader(text, '\t');
    TextRecord record;
    if (!nextRow(reader, record)) return Fail(Say(lang, "剪贴板中没有信道行", "the clipboard holds no channel rows"));
    // A channel list: each row goes to its Location, and at is not used.
    if (NamesCsvColumns(record)) {
        Result<ChannelImport> read = ImportChannelsCsv(text, lang, '\t');
        if (!read) return Fail(read.error());
        ChannelImport& list = *read;
        for (int i = 1; i <= kMaxChannels; ++i)
            if (list.given[size_t(i - 1)]) out.rows.emplace_back(i, std::move(list.grid[size_t(i - 1)]));
        out.rejected = std::move(list.rejected);
        out.notes = std::move(list.notes);
        return out;
    }
    int channel = at;
    do {
        // The channel advances for every line, refused or not, so the fourth pasted line always
        // targets at + 3.
        const int target = channel++;
        RejectedRow rejected{record.line, {}, {}};
        const std::string where = Say(lang, "信道 ", "channel ") + std::to_string(target) + ": ";
        auto& f = record.fields;
        // The count is taken before the channel-number column is dropped, so the reason reports
        // what the line really had.
        const size_t columns = f.size();
        // With eight columns, the first one (the channel number) is dropped and ignored.
        if (f.size() == 8) f.erase(f.begin());
        if (f.size() != 7) {
            rejected.reason = Say(lang, "应为 7 列信道数据（或连同信道号 8 列），实为 ",
                                  "expected the 7 channel columns (or 8 with the channel number), found ") +
                              std::to_string(columns);
        } else if (target < 1 || target > kMaxChannels) {
            rejected.reason = Say(lang, "没有信道 ", "there is no channel ") + std::to_string(target) +
                              Say(lang, "（对讲机有 16 个信道）", " (the radio has 16)");
        } else {
            Result<PastedRow> pasted = RowFromCells(f, lang);
            if (pasted) {
                out.rows.emplace_back(target, std::move(pasted->row));
                for (auto& n : pasted->notes) out.notes.push_back(where + n);
                continue;
            }
            rejected.reason = where + pasted.error();
        }
        // A refused row whose target exists keeps that channel; a row aimed past channel 16 keeps
        // none.
        if (target >= 1 && target <= kMaxChannels) rejected.keeps = target;
        out.rejected.add(std::move(rejected));
    } while (nextRow(reader, record));
    return out;
}

} // namespace zr
