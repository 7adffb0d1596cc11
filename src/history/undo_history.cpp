/*
 * Keeps undo and redo as a QUndoStack of whole captured states. record() captures the state now,
 * pairs it with baseline_ (the state left by the last step, restore or rebaseline) and pushes a
 * StateStep; the step's first redo is skipped because the change is already on screen. Undo and
 * redo put a state back through show(), which raises restoring_ so that records and rebaselines
 * fired during the restore are ignored, then moves baseline_ to what is shown. updateActions(),
 * driven by the stack's indexChanged, names and enables the two menu items once buildMenu() has
 * made them. watch() turns grid and settings signals into record() calls.
 */
#include "history/undo_history.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include "channels/channel_grid_editor.h"
#include "settings/settings_panel.h"

namespace zr {

namespace {
QString Qs(const std::string& s) { return QString::fromStdString(s); }
// Each step holds two states of a few kilobytes; this bounds a long session to a few megabytes.
constexpr int kUndoLimit = 500;

// CellEdit, and any value outside the listed enumerators, ends in the return after the switch.
StepKind KindOf(GridChange change) {
    switch (change) {
    case GridChange::CellEdit: break;
    case GridChange::Paste: return StepKind::Paste;
    case GridChange::Generate: return StepKind::Generate;
    case GridChange::RandomTones: return StepKind::RandomTones;
    case GridChange::ImportCsv: return StepKind::ImportCsv;
    case GridChange::Cut: return StepKind::Cut;
    case GridChange::Delete: return StepKind::Delete;
    }
    return StepKind::CellEdit;
}
} // namespace

// One step: the state before and after. Pushing it does nothing (the change has happened already).
class StateStep : public QUndoCommand {
public:
    StateStep(UndoHistory& history, EditState before, EditState after, EditStep step)
        : history_(history), before_(std::move(before)), after_(std::move(after)), step_(std::move(step)) {
        // The command text is always English; the menu items take their wording from UndoText and
        // RedoText in updateActions().
        setText(Qs(StepName(step_, Language::English)));
    }
    const EditStep& step() const { return step_; }
    void undo() override { history_.show(before_); }
    // QUndoStack::push calls redo() once at once; that first call only sets pushed_, and every
    // later call (a real Redo) restores after_.
    void redo() override {
        if (pushed_) history_.show(after_);
        pushed_ = true;
    }

private:
    UndoHistory& history_;
    EditState before_, after_;
    EditStep step_;
    bool pushed_ = false;
};

UndoHistory::UndoHistory(UndoLink link, QObject* parent)
    : QObject(parent), link_(std::move(link)), stack_(new QUndoStack(this)) {
    // Set before anything is pushed, since QUndoStack takes a new limit only while it is empty;
    // beyond it the oldest steps are dropped.
    stack_->setUndoLimit(kUndoLimit);
    baseline_ = link_.capture();
    // Every push, undo and redo moves the index, so the item names and their enabled state follow
    // each of them.
    connect(stack_, &QUndoStack::indexChanged, this, &UndoHistory::updateActions);
}

// undo_ and redo_ stay null until this runs, and updateActions() does nothing before then; the
// menu title is set later by applyCaptions() or applyStartupCaptions().
QMenu* UndoHistory::buildMenu(QWidget* menuParent) {
    menu_ = new QMenu(menuParent);
    menu_->setObjectName("Edit");
    undo_ = menu_->addAction(QString());
    undo_->setObjectName("Undo");
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = menu_->addAction(QString());
    redo_->setObjectName("Redo");
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo_, &QAction::triggered, this, &UndoHistory::undo);
    connect(redo_, &QAction::triggered, this, &UndoHistory::redo);
    updateActions();
    return menu_;
}

// lang sets only the title: the item texts come from link_.language(), so the link must already
// report the new language.
void UndoHistory::applyCaptions(Language lang) {
    if (menu_) menu_->setTitle(Qs(EditMenuTitle(lang)));
    updateActions();
}

void UndoHistory::applyStartupCaptions() {
    if (menu_) menu_->setTitle(Qs(EditMenuStartupTitle()));
}

// index() counts the applied steps: the command at index-1 is what Undo reverts, the one at index
// what Redo reapplies. With three steps pushed and two undone, index is 1: Undo names step 0 and
// Redo step 1. An empty stack gives two null steps and both items disabled.
void UndoHistory::updateActions() {
    if (!undo_) return;
    const Language lang = link_.language();
    const int at = stack_->index();
    auto stepAt = [this](int i) -> const EditStep* {
        if (i < 0 || i >= stack_->count()) return nullptr;
        // Relies on the stack holding StateStep commands only.
        return &static_cast<const StateStep*>(stack_->command(i))->step();
    };
    const EditStep* undoStep = stepAt(at - 1);
    const EditStep* redoStep = stepAt(at);
    undo_->setText(Qs(UndoText(undoStep, lang)));
    undo_->setEnabled(undoStep != nullptr);
    redo_->setText(Qs(RedoText(redoStep, lang)));
    redo_->setEnabled(redoStep != nullptr);
}

void UndoHistory::record(StepKind kind, int count, const std::string& file) {
    // Restores fire the editors' signals too; restoring_ keeps them from becoming steps.
    if (restoring_ || refuseChangeWhileTransferring()) return;
    EditState now = link_.capture();
    // Null when baseline_ and now show no change, so nothing is pushed and the baseline stays.
    auto step = MakeStep(kind, baseline_, now, count, file);
    if (!step) return;
    // noteEdit may change the state, so it is captured again; the step's after state and the new
    // baseline then both hold the mark.
    if (kind != StepKind::Open && kind != StepKind::Read && link_.noteEdit) {
        link_.noteEdit();
        now = link_.capture();
    }
    // before takes the old baseline; baseline_ gets a copy of now, and now itself moves into the
    // step.
    EditState before = std::move(baseline_);
    baseline_ = now;
    stack_->push(new StateStep(*this, std::move(before), std::move(now), std::move(*step)));
}

bool UndoHistory::refuseChangeWhileTransferring() {
    // transferRunning is optional in the link, hence the check for an empty function.
    if (restoring_ || !link_.transferRunning || !link_.transferRunning()) return false;
    show(baseline_); // the change goes back before the message says why
    link_.refuseWhileTransferring();
    return true;
}

void UndoHistory::markKept() {
    // The clean index is where the stack stands now, so undoing and then redoing back to it counts
    // as unchanged again.
    rebaseline();
    stack_->setClean();
}

bool UndoHistory::changedSinceKept() {
    // The second test catches a change that has not become a step, such as one made after the last
    // record or rebaseline.
    return !stack_->isClean() || !SameState(baseline_, link_.capture());
}

void UndoHistory::rebaseline() {
    // While restoring, show() sets baseline_ itself once restore returns.
    if (!restoring_) baseline_ = link_.capture();
}

void UndoHistory::undo() {
    // canUndo is tested first, so with nothing to undo no busy message is shown even during a
    // transfer.
    if (!stack_->canUndo() || link_.refuseWhileTransferring()) return;
    stack_->undo();
}

void UndoHistory::redo() {
    if (!stack_->canRedo() || link_.refuseWhileTransferring()) return;
    stack_->redo();
}

void UndoHistory::show(const EditState& state) {
    // The flag is raised only around restore, so a record() fired by the restored editors returns
    // at once.
    restoring_ = true;
    link_.restore(state);
    restoring_ = false;
    // Where the next step starts: the state as shown (its list texts in the language now in force).
    baseline_ = link_.capture();
}

void UndoHistory::watch(ChannelGridEditor& grid, SettingsPanel& s) {
    connect(&grid, &ChannelGridEditor::edited, this,
            [this](GridChange change, int channels) { record(KindOf(change), channels); });
    // Ctrl+Z in a cell editor with none of its own typing left to undo: the last step.
    connect(&grid, &ChannelGridEditor::undoRequested, this, &UndoHistory::undo);
    // A list changed by the user is one step; a scroll bar one step when it is let go, or at each
    // key, click or wheel turn (its value follows the action, hence the queued look).
    const auto recordSettings = [this] { record(StepKind::Settings); };
    // Several actions in one pass of the event loop become one step: the flag holds off further
    // timers until the queued record runs.
    const auto queueSettings = [this] {
        if (settingsQueued_) return;
        settingsQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            settingsQueued_ = false;
            record(StepKind::Settings);
        });
    };
    for (QComboBox* c : {s.PowerSave, s.VOX, s.Power[0], s.Power[1], s.Power[2], s.SquelchCombo, s.TOT, s.Tones,
                         s.Lights, s.LowBat, s.SysDev, s.PLDev, s.MicGain, s.MaxVol, s.DevAdj, s.Oscillator})
        connect(c, &QComboBox::activated, this, recordSettings);
    for (QScrollBar* b : {s.PowerHScroll[0], s.PowerHScroll[1], s.PowerHScroll[2], s.SquelchHScroll, s.MaxVolHScroll,
                          s.DevAdjHScroll, s.OscHScroll}) {
        connect(b, &QScrollBar::sliderReleased, this, recordSettings);
        // While the handle is dragged, isSliderDown holds and the moves are skipped; the drag
        // becomes one step at sliderReleased.
        connect(b, &QScrollBar::actionTriggered, this, [b, queueSettings] {
            if (!b->isSliderDown()) queueSettings();
        });
    }
}

} // namespace zr
