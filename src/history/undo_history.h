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
    // changed).
    void record(StepKind kind, int count = 0, const std::string& file = {});
    // After a change that is not the user's (an encode before a save or write, a language switch, a
    // write's result): the state now is where the next step starts.
    void rebaseline();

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
