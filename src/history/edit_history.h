// Undo and redo, the rules: what one step holds, when a change is no change, and how a step is named
// in the Edit menu in each language. The window keeps the steps on a QUndoStack.
//
// A step holds the whole state before and after it: the memory image text exactly as the box held it,
// the section copies (the signalling windows store into these), and what the editors show that the
// image does not hold yet (the channel cells, the settings, the identity labels). Undo puts back the
// state before, byte for byte, and shows it in the editors.
#pragma once

#include <optional>
#include <string>

#include "history/damage_mark.h"
#include "image/radio_model.h"

namespace zr {

struct EditState {
    std::string memory;         // the Memory text, line breaks and all
    Sections sections;          // the section copies
    ChannelGrid grid;           // the channel cells, all 16 rows (empty rows included)
    Language gridLanguage = Language::Chinese; // the language of the list texts in `grid`
    RadioSettings settings;     // as the controls hold them
    std::string serial, version; // the identity labels
    ImageOrigin origin;          // where the image came from, and its checks' verdict then
};

// The grid with its list texts (no tone, power level, no signalling) in `lang`.
ChannelGrid GridIn(const ChannelGrid& grid, Language lang);

// Equal states: a step between them changes nothing. List texts that differ only in their language
// are the same cell.
bool SameState(const EditState& a, const EditState& b);

// The kinds of change the window announces. Cell edits and settings changes are named from what
// changed (the channel, the setting); the others by what the user did.
enum class StepKind { CellEdit, Paste, Generate, RandomTones, ImportCsv, New, Open, Read, Settings, Signalling,
                      MemoryTable, Cut, Delete };

struct EditStep {
    StepKind kind = StepKind::CellEdit;
    int count = 0;        // channels of a paste, fill or import; settings changed
    std::string file;     // Open: the file's name
    // CellEdit: the one channel changed (0 when several), and whether it was added or deleted.
    int channel = 0;
    enum class RowChange { Edited, Added, Deleted } rowChange = RowChange::Edited;
    Setting setting = Setting::LowPower; // Settings with count 1: the one that changed
};

// The step from `before` to `after`, or nullopt when nothing changed. `count` and `file` as the
// window knows them (paste, fill, import; open).
std::optional<EditStep> MakeStep(StepKind kind, const EditState& before, const EditState& after, int count = 0,
                                 std::string file = {});

// "粘贴 4 个信道" / "paste of 4 channels".
std::string StepName(const EditStep& step, Language lang);
// The Edit menu's items: "撤销 粘贴 4 个信道" / "Undo paste of 4 channels"; with no step "撤销" / "Undo".
std::string UndoText(const EditStep* step, Language lang);
std::string RedoText(const EditStep* step, Language lang);
// The Edit menu's title: "编辑" / "Edit"; before any language is chosen it names both, as the other menus.
std::string EditMenuTitle(Language lang);
std::string EditMenuStartupTitle();
// Exit, or closing the main window, with changes not kept in a file or a radio: Save / Discard / Cancel.
std::string UnsavedChangesQuestion(Language lang);

} // namespace zr
