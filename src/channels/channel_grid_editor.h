// The channel grid MSFlexGrid1 with its five in-place editors. The grid only shows a ChannelTable;
// each key and click is handed to the table's rules and the view follows.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <optional>
#include <vector>

#include "channels/channel_table.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QKeyEvent;

namespace zr {

// What changed the cells, for undo: an editor's commit, or a command that wrote many cells at once.
enum class GridChange { CellEdit, Paste, Generate, RandomTones, ImportCsv, Cut, Delete };

class ChannelGridEditor : public QWidget {
    Q_OBJECT
public:
    explicit ChannelGridEditor(QWidget* parent = nullptr);

    // Controls (object names as the members).
    QTableWidget* MSFlexGrid1;
    QLineEdit* FrequencyTxt;
    QComboBox* DQTCombox;
    QComboBox* PowerCombo;
    QComboBox* RxSigCombox;
    QComboBox* TxSigCombox;

    // Cell texts by grid position: row 0 headings, column 0 channel numbers.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    int row() const { return table_.row(); }
    int column() const { return table_.column(); }
    void setCurrentCell(int row, int column);
    const ChannelTable& table() const { return table_; }

    // Rows 1-16, columns 1-7 emptied (editors parked without writing).
    void ClearChannelGrid();
    void loadGrid(const ChannelGrid& grid, int rows);
    ChannelGrid grid() const { return table_.grid(); }

    // Headings, the language-dependent list entries, and the language new channels are filled in.
    void applyCaptions(Language lang);
    Language language() const { return language_; }

    // The editor routines of the grid.
    void ShowCellEditor();
    void ParkEditors();
    // Writes an open editor's text into its cell as leaving it would (before encoding, so that a
    // value still being typed is not lost when a menu starts a write or save).
    void commitOpenEditor();
    // The editor currently laid over a cell, or nullptr.
    QWidget* openEditor() const;

    // The channels whose numbers are selected (Shift/Ctrl-click on column 0), ascending; else the
    // current channel alone (none when `currentIfNone` is false and the current cell is not a number).
    std::vector<int> selectedChannels(bool currentIfNone = true) const;
    // Selects whole channels as the number column's clicks do (tests, and after a paste).
    void selectChannels(const std::vector<int>& channels);

    // A command that wrote cells through setText or loadGrid says so when it is done.
    void announce(GridChange what, int channels) { emit edited(what, channels); }

signals:
    // The user changed cells: an editor committed (CellEdit), or a command announced its change.
    void edited(zr::GridChange what, int channels);
    // A line for the window's status bar: why a typed value was not taken (empty: clear it).
    void statusMessage(const QString& text);
    // Ctrl+Z in an open editor with nothing of its own typing to undo: the editor is closed unwritten
    // and the window's last step is to be undone.
    void undoRequested();

private:
    void MSFlexGrid1_Click(int viewRow, int viewColumn);
    bool MSFlexGrid1_KeyPress(QKeyEvent* e);
    bool FrequencyTxt_KeyPress(QKeyEvent* e);
    bool DQTCombox_KeyPress(QKeyEvent* e);
    bool ChoiceCombo_KeyPress(QComboBox* editor, QKeyEvent* e);
    bool undoKey(QWidget* editor, QKeyEvent* e);
    void startTyping(QKeyEvent* e);
    bool commitFrequencyText();
    void followNumberSelection();
    void OpenToneList();
    void validate(CellEditor which);
    void onFocusChanged(QWidget* old, QWidget* now);
    CellEditor editorOf(const QWidget* w) const;
    QWidget* editorWidget(CellEditor which) const;
    void hideEditor(QWidget* editor);
    void placeEditor();
    void syncView();
    void syncCurrent();
    void fitGridSize();

    ChannelTable table_;
    Language language_ = Language::Chinese;
    std::optional<Language> fittedFor_; // the headings' language the grid was last sized for
    CellEditor active_ = CellEditor::None;
    // Digits typed into a signalling cell's list, as Qt's keyboard search would take them apart.
    bool signalDigitKey(QComboBox* editor, char32_t c);
    std::string signalTyped_;
    int signalBefore_ = 0; // the entry shown when the digits began
    QElapsedTimer signalTypedAt_;
    int editRow_ = 1, editColumn_ = 1;
    bool walking_ = false; // focus moves made by the editors themselves never validate
    bool syncing_ = false;
    bool selecting_ = false;
};

} // namespace zr
