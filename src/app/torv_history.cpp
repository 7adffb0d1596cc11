// The main window's side of undo and redo: what a step captures and how it is shown again.
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "app/torv.h"
#include "app/torv_link.h"
#include "channels/channel_grid_editor.h"
#include "history/undo_history.h"
#include "settings/settings_panel.h"

namespace zr {

void TORV::buildUndo() {
    UndoLink link;
    link.capture = [this] { return editState(); };
    link.restore = [this](const EditState& s) { showEditState(s); };
    link.transferRunning = [this] { return link_->transferRunning(); };
    link.refuseWhileTransferring = [this] { return link_->refuseWhileTransferring(); };
    link.language = [this] { return language(); };
    // An edit keeps where the image came from; a damaged one stays damaged, now edited.
    link.noteEdit = [this] {
        ImageOrigin origin = link_->imageOrigin();
        origin.damage = AfterEdit(origin.damage);
        link_->setImageOrigin(origin);
    };
    history_ = new UndoHistory(std::move(link), this);
    // Beside File; the other menus keep their places and captions.
    menuBar()->insertMenu(Program->menuAction(), history_->buildMenu(this));
    history_->applyStartupCaptions();
    history_->watch(*grid_, *settings_);
    // Typing into the developer panel's memory table is not a step, but the next step starts from it.
    connect(Memory, &QPlainTextEdit::textChanged, this, [this] {
        if (quietMemory_ || history_->refuseChangeWhileTransferring()) return;
        image_ = Image::FromText(Memory->toPlainText().toStdString());
        rebaselineUndo();
    });
}

void TORV::recordStep(StepKind kind, int count, const std::string& file) {
    if (history_) history_->record(kind, count, file);
}

void TORV::rebaselineUndo() {
    if (history_) history_->rebaseline();
}

EditState TORV::editState() const {
    EditState s;
    s.memory = memoryText().toStdString();
    s.sections = sections_;
    s.grid = grid_->grid();
    s.gridLanguage = grid_->language();
    s.settings = settings_->settings();
    s.serial = settings_->SerialNO->text().toStdString();
    s.version = settings_->Version->text().toStdString();
    s.origin = link_->imageOrigin();
    return s;
}

void TORV::showEditState(const EditState& s) {
    // Windows holding a copy of the sections would store it over the state shown. During a transfer the
    // state shown is a refused change put back: the windows' copies still hold, and stay open.
    if (!link_->anyTransferRunning()) closeSignallingWindows();
    setMemoryText(QString::fromStdString(s.memory));
    sections_ = s.sections;
    DecodedRadio shown;
    shown.serial = s.serial;
    shown.version = s.version;
    shown.settings = s.settings;
    shown.channelOneKnown = true; // VOX and power save are set too
    settings_->showDecoded(shown);
    grid_->ClearChannelGrid(); // an open editor is dropped, not committed
    grid_->loadGrid(GridIn(s.grid, grid_->language()), kMaxChannels);
    link_->setImageOrigin(s.origin);
}

void TORV::closeSignallingWindows() {
    imageClosing_ = true;
    for (QWidget* open : {signallingDetailWindow.data(), signallingListWindow.data()})
        if (open) open->close();
    imageClosing_ = false;
}

} // namespace zr
