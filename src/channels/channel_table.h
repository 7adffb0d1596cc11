// The channel grid as data: 16 channel rows of seven cell texts, the current cell, and the rules of the
// in-place editors (new-channel filling, deletion, the walk from cell to cell and its wrap-arounds).
// The grid window shows this table; everything a key or click does to it is decided here.
//
//   row 0      headings            column 0 channel numbers 1-16
//   rows 1-16  channels 1-16       columns 1-7: rx freq, tx freq, rx tone, tx tone, power, rx sig, tx sig
//   A channel exists exactly when its receive frequency (column 1) is not empty.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "image/radio_model.h"
#include "image/result.h"

namespace zr {

constexpr int kGridRows = 17;
constexpr int kGridColumns = 8;
namespace grid_col {
constexpr int Number = 0, RxFreq = 1, TxFreq = 2, RxTone = 3, TxTone = 4, Power = 5, RxSignal = 6, TxSignal = 7;
}

// Which in-place editor a column uses.
enum class CellEditor { None, Frequency, Tone, Power, RxSignal, TxSignal };
CellEditor EditorForColumn(int column);
// A cell text of this column in `lang` where it is a list text that depends on the interface language
// (no tone, a power level, no signalling); any other text as it is.
std::string CellTextIn(int column, std::string_view text, Language lang);

class ChannelTable {
public:
    // Rows 1-16, columns 1-7 are the cells; column 0 gives the channel number; anything else "".
    std::string text(int row, int column) const;
    // Writes a cell; ignored outside rows 1-16, columns 1-7.
    void setText(int row, int column, std::string text);
    bool rowEmpty(int row) const;
    // Empties every channel cell; headings and numbers stay.
    void clear();

    int row() const { return row_; }
    int column() const { return column_; }
    // Rows are held to 1-16 and columns to 0-7.
    void setCurrent(int row, int column);

    // Frequency editor committed (Enter, arrow or focus leaving) with this text: taken by EnterFrequency
    // when not empty; a new channel is filled with the defaults, a cleared receive frequency deletes the
    // channel and moves the current cell on (column 0 is a stepping stone that advanceCell turns into
    // column 1). The result is the note of a value moved onto the raster (usually empty); a refused text
    // leaves every cell and the current cell as they were and gives the reason.
    Result<std::string> commitFrequency(std::string_view editorText, Language lang);
    // Enter's move after a commit: along the row, then to column 1 of the next row, after 16 to row 1.
    // Nothing on an empty row.
    void advanceCell();
    // Up or Down in the frequency editor, after its commit: from `fromRow` (the row before the commit),
    // wrapping between 16 and 1, always to column 1.
    void stepVertical(int fromRow, bool down);
    // Tone editor: by Enter an empty text means "none" and a receive tone is copied to the transmit
    // tone; leaving the editor writes the text only. Text that names no tone leaves the cell unchanged
    // and gives the status line that says so.
    Result<void> commitTone(std::string_view editorText, bool byEnter, Language lang);
    // Power and signalling editors: the chosen entry.
    void commitChoice(std::string_view editorText);

    // The list texts that depend on the interface language (no tone, power level, no signalling) given
    // in `lang`; frequencies, tones and numbers stay, and so do empty cells.
    void translateTexts(Language lang);

    // Columns 1-7 of rows 1-16, for the encoder; and loading the first `rows` rows of a decode.
    ChannelGrid grid() const;
    void load(const ChannelGrid& grid, int rows);

private:
    std::string& cell(int row, int column);
    std::array<std::array<std::string, kGridColumns - 1>, kGridRows - 1> cells_{};
    int row_ = 1, column_ = 1;
};

} // namespace zr
