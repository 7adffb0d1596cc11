/*
 * Holds the channel grid's cells and current cell, and applies the in-place editors' commit rules
 * to them. The frequency, tone and choice commits write the current cell. commitFrequency also
 * fills a new channel with defaults, or deletes a channel whose receive frequency was cleared and
 * moves the current cell on. advanceCell and stepVertical are the moves that follow a commit, grid
 * and load convert to and from ChannelGrid, and translateTexts rewrites the language-dependent
 * list texts. Public writes check IsCell first, while the private cell accessor relies on its
 * caller to have done so.
 */
#include "channels/channel_table.h"

#include <algorithm>

#include "channels/frequency_entry.h"

namespace zr {

namespace {
constexpr int kLastRow = kGridRows - 1;       // 16
constexpr int kLastColumn = kGridColumns - 1; // 7
// Only rows 1-16 and columns 1-7 are stored; row 0 headings and column 0 numbers never are.
bool IsCell(int row, int column) { return row >= 1 && row <= kLastRow && column >= 1 && column <= kLastColumn; }
} // namespace

// Column 0 and any column outside 1-7 give None, so no editor opens on a channel number.
CellEditor EditorForColumn(int column) {
    switch (column) {
    case grid_col::RxFreq:
    case grid_col::TxFreq: return CellEditor::Frequency;
    case grid_col::RxTone:
    case grid_col::TxTone: return CellEditor::Tone;
    case grid_col::Power: return CellEditor::Power;
    case grid_col::RxSignal: return CellEditor::RxSignal;
    case grid_col::TxSignal: return CellEditor::TxSignal;
    default: return CellEditor::None;
    }
}

// A power text that PowerIndex recognises is rewritten in `lang`. For columns 3, 4, 6 and 7, a
// text that IsNoneText accepts becomes `lang`'s none text. Frequencies, tone values, unrecognised
// power texts and empty cells come back unchanged.
std::string CellTextIn(int column, std::string_view text, Language lang) {
    if (text.empty()) return {};
    if (column == grid_col::Power) {
        if (const auto index = PowerIndex(text)) return PowerText(*index, lang);
    } else if (column >= grid_col::RxTone && IsNoneText(text)) {
        return NoneText(lang);
    }
    return std::string(text);
}

std::string ChannelTable::text(int row, int column) const {
    // Numbers are derived from the row, not stored: text(5, 0) gives "5".
    if (column == grid_col::Number && row >= 1 && row <= kLastRow) return std::to_string(row);
    if (!IsCell(row, column)) return {};
    return cells_[size_t(row - 1)][size_t(column - 1)];
}

// No bounds check: callers have already passed IsCell for this row, or use fixed columns 1-7 of
// such a row.
std::string& ChannelTable::cell(int row, int column) { return cells_[size_t(row - 1)][size_t(column - 1)]; }

void ChannelTable::setText(int row, int column, std::string text) {
    if (IsCell(row, column)) cell(row, column) = std::move(text);
}

// Out-of-range rows read as "" and so count as empty.
bool ChannelTable::rowEmpty(int row) const { return text(row, grid_col::RxFreq).empty(); }

void ChannelTable::clear() {
    for (auto& r : cells_)
        for (auto& c : r) c.clear();
}

// Row 0 can never be current. For example, setCurrent(0, 9) gives row 1, column 7.
void ChannelTable::setCurrent(int row, int column) {
    row_ = std::clamp(row, 1, kLastRow);
    column_ = std::clamp(column, 0, kLastColumn);
}

Result<std::string> ChannelTable::commitFrequency(std::string_view editorText, Language lang) {
    const int r = row_, c = column_;
    // A current cell in column 0 is not a cell: nothing is written and the note is empty.
    if (!IsCell(r, c)) return std::string();
    std::string committed, note;
    if (!editorText.empty()) {
        Result<TypedFrequency> entered = EnterFrequency(editorText, lang);
        // The refusal returns before any write, so the cells and the current cell stay as they
        // were.
        if (!entered) return Fail(entered.error());
        committed = std::move(entered->cell);
        note = std::move(entered->note);
    }
    if (rowEmpty(r) && !editorText.empty()) {
        // A new channel: transmit follows receive, everything else takes its list's first entry.
        cell(r, c) = committed;
        cell(r, grid_col::TxFreq) = cell(r, grid_col::RxFreq);
        cell(r, grid_col::RxTone) = NoneText(lang);
        cell(r, grid_col::TxTone) = NoneText(lang);
        cell(r, grid_col::Power) = PowerText(0, lang);
        cell(r, grid_col::RxSignal) = NoneText(lang);
        cell(r, grid_col::TxSignal) = NoneText(lang);
    } else {
        // On an existing channel only the current cell changes, so an empty text in column 2 just
        // empties the transmit frequency.
        cell(r, c) = committed;
    }
    // The receive frequency was cleared, so the channel is deleted. Example: clearing row 5 while
    // row 6 holds a channel makes (6, 0) current; if row 6 is empty, it becomes (6, same column).
    // From row 16 the move wraps to row 1.
    if (editorText.empty() && rowEmpty(r)) {
        for (int k = grid_col::TxFreq; k <= kLastColumn; ++k) cell(r, k).clear();
        if (r == kLastRow) setCurrent(1, rowEmpty(1) ? grid_col::RxFreq : grid_col::Number);
        else if (rowEmpty(r + 1)) setCurrent(r + 1, c);
        else setCurrent(r + 1, grid_col::Number);
    }
    return note;
}

// For example, from (3, 7) Enter goes to (4, 1), from (16, 7) to (1, 1), and from column 0 to
// column 1.
void ChannelTable::advanceCell() {
    if (rowEmpty(row_)) return;
    if (column_ < kLastColumn) setCurrent(row_, column_ + 1);
    else if (row_ < kLastRow) setCurrent(row_ + 1, grid_col::RxFreq);
    else setCurrent(1, grid_col::RxFreq);
}

// For example, Up from row 1 gives row 16, and Down from row 16 gives row 1.
void ChannelTable::stepVertical(int fromRow, bool down) {
    int r;
    if (down) r = fromRow < kLastRow ? fromRow + 1 : 1;
    else r = fromRow > 1 ? fromRow - 1 : kLastRow;
    setCurrent(r, grid_col::RxFreq);
}

Result<void> ChannelTable::commitTone(std::string_view editorText, bool byEnter, Language lang) {
    const int r = row_, c = column_;
    if (!IsCell(r, c)) return Ok();
    std::string value;
    // An empty text that is not committed by Enter leaves `value` empty, so leaving the editor
    // empties the cell.
    if (editorText.empty()) {
        if (byEnter) value = NoneText(lang);
    } else {
        const Result<std::string> tone = CanonicalToneText(editorText, lang);
        if (!tone) return Fail(tone.error()); // not a tone of the list: the radio could not be given it
        value = *tone;
    }
    cell(r, c) = value;
    // Copying happens only on Enter and only from the receive tone column.
    if (byEnter && c == grid_col::RxTone) cell(r, grid_col::TxTone) = value;
    return Ok();
}

// Writes the given text as is; it is not checked against any list.
void ChannelTable::commitChoice(std::string_view editorText) {
    if (IsCell(row_, column_)) cell(row_, column_) = std::string(editorText);
}

// Columns 3-7 of every row are rewritten, including empty ones, which CellTextIn leaves empty.
void ChannelTable::translateTexts(Language lang) {
    for (auto& row : cells_)
        for (int c = grid_col::RxTone; c <= kLastColumn; ++c) row[size_t(c - 1)] = CellTextIn(c, row[size_t(c - 1)], lang);
}

ChannelGrid ChannelTable::grid() const {
    ChannelGrid g;
    for (int r = 1; r <= kMaxChannels; ++r) {
        const auto& c = cells_[size_t(r - 1)];
        // Same column order as load uses, so grid() after load(g, 16) gives back g's rows.
        g[size_t(r - 1)] = ChannelRow{c[0], c[1], c[2], c[3], c[4], c[5], c[6]};
    }
    return g;
}

void ChannelTable::load(const ChannelGrid& g, int rows) {
    // Clearing first leaves rows beyond `rows` empty; a `rows` of 0 or less empties the whole
    // table.
    clear();
    for (int r = 1; r <= std::min(rows, kMaxChannels); ++r) {
        const ChannelRow& x = g[size_t(r - 1)];
        cells_[size_t(r - 1)] = {x.rxFreq, x.txFreq, x.rxTone, x.txTone, x.power, x.rxSignal, x.txSignal};
    }
}

} // namespace zr
