// Undo and redo of the main window: a QUndoStack of whole states (the memory image, the section copies
// and what the editors show), the Edit menu's two items, and the wiring that turns the user's commits in
// the grid and the settings into steps. The window hands over what it owns through UndoLink.
#pragma once

#include <functional>
#include <string>

#include <QObject>

#include "history/edit_history.h"

class QAction;
class QMenu;
class QUndoStack;

namespace zr {

class ChannelGridEditor;
class SettingsPanel;

struct UndoLink {
    std::function<EditState()> capture;                // the state as it stands
    std::function<void(const EditState&)> restore;     // puts a state back and shows it
    std::function<bool()> transferRunning;             // a read or write of the window is under way
    std::function<bool()> refuseWhileTransferring;     // true, and said, while a transfer runs
    std::function<Language()> language;
    // A change of the user's was recorded (not an open or a read): the state may note it (a damaged
    // image's mark); the step then ends in the state as noted.
    std::function<void()> noteEdit;
};

class UndoHistory : public QObject {
    Q_OBJECT
public:
    // The state as it stands now is the start: nothing to undo.
    UndoHistory(UndoLink link, QObject* parent);

    // The Edit menu with Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z, Ctrl+Y).
    QMenu* buildMenu(QWidget* menuParent);
    QMenu* menu() const { return menu_; }
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    QUndoStack* stack() const { return stack_; }
    void applyCaptions(Language lang);
    void applyStartupCaptions();

    // After a change: one step from the state of the last step to the state now (none when nothing
    // changed). While a transfer runs the change is refused instead (refuseChangeWhileTransferring).
    void record(StepKind kind, int count = 0, const std::string& file = {});
    // The one guard of a running transfer for every change of the image and its editors, whatever
    // window made it: every change of the user's comes through record(), so while a read or write runs
    // the state of the last step is shown again, the busy message said, and no step recorded. True when
    // it refused.
    bool refuseChangeWhileTransferring();
    // After a change that is not the user's (an encode before a save or write, a language switch, a
    // write's result): the state now is where the next step starts.
    void rebaseline();

    // The state now is what a file or the radio holds (read, opened, saved, written).
    void markKept();
    // Whether the image or the editors differ from what was last read, opened, saved or written.
    bool changedSinceKept();

    // Refused while a transfer runs; otherwise the state before the step comes back.
    void undo();
    void redo();

    // Commits of the grid's editors and the grid's batch changes, and the user's changes of settings.
    void watch(ChannelGridEditor& grid, SettingsPanel& settings);

private:
    friend class StateStep;
    void show(const EditState& state);
    void updateActions();

    UndoLink link_;
    QUndoStack* stack_;
    QMenu* menu_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    EditState baseline_;
    bool restoring_ = false;
    bool settingsQueued_ = false;
};

} // namespace zr
