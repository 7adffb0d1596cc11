#include "app/torv.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QUndoStack>

#include <utility>

#include "app/torv_link.h"
#include "channels/channel_grid_editor.h"
#include "channels/random_dialog.h"
#include "csv/channel_list_commands.h"
#include "files/file_commands.h"
#include "history/undo_history.h"
#include "image/hex.h"
#include "image/radio_models.h"
#include "link/link_messages.h"
#include "recovery/backup_diff_view.h"
#include "recovery/zr18_rebak_window.h"
#include "serial/serial_adapter.h"
#include "service/torv_service.h"
#include "settings/settings_panel.h"
#include "signalling/sig_setting2_window.h"
#include "signalling/sig_setting_window.h"
#include "ui/captions.h"
#include "ui/on_screen.h"
#include "ui/prompter.h"

namespace zr {

namespace {
QString Qs(const std::string& s) { return QString::fromStdString(s); }

// Encode, switch, decode: the channels on screen go into the image first, and the texts the decoder
// writes (power levels, "none") come back in the new language.
void SwitchLanguage(TORV& w, Language lang) {
    ChannelGridEditor& grid = *w.channelGrid();
    grid.commitOpenEditor();
    bool decode = false;
    // Decoding after an encode that wrote nothing (unknown model, invalid image, a question answered
    // No) would replace the channels on screen with the old image's; the grid's texts follow instead.
    if (!grid.text(1, 1).isEmpty())
        decode = IsProgrammableModel(w.chosenModel()) && w.encodeImage();
    w.applyCaptions(lang);
    if (decode && !grid.text(1, 1).isEmpty()) w.decodeImage();
    w.rebaselineUndo(); // the same data in the other language: no step
}
} // namespace

TORV::TORV(Prompter& prompter, QWidget* parent) : QMainWindow(parent), prompter_(prompter) {
    setObjectName("TORV");
    exitApplication = [](int code) { QCoreApplication::exit(code); };
    MSComm1 = new SerialAdapter(this);
    buildMenus();
    setCentralWidget(buildCentral());
    connect(grid_, &ChannelGridEditor::statusMessage, this, &TORV::showStatus);
    connect(settings_, &SettingsPanel::statusMessage, this, &TORV::showStatus);
    TorvLinkControls linkControls;
    linkControls.model = Model;
    linkControls.com = Com;
    linkControls.port = MSComm1;
    linkControls.progressText = ProgressText;
    linkControls.progressBar = ProgressBar1;
    linkControls.settings = settings_;
    linkControls.sections = &sections_;
    linkControls.recoveryWindow = &recoveryWindow;
    linkControls.showStatus = [this](const QString& text) { showStatus(text); };
    link_ = new TorvLink(*this, linkControls);
    files_ = new FileCommands(*this, {File, fileMenuTail(), Chinese});
    // CSV import and export, row copy and paste, printing
    new ChannelListCommands(*this, {File, fileMenuTail(), Chinese}, {grid_, settings_});
    Form_Load();
    buildUndo();
    // The keyboard starts where the highlight is: channel 1's receive frequency.
    grid_->MSFlexGrid1->setFocus();
}

// ---- start-up ----

void TORV::Form_Load() {
    TorvName();
    service_->ApplyServiceFlags();
    InitChannelGrid();
    InitSelections();
    Clean_Click();
    // The serial port's input settings are the link's; it opens the port per transfer.
}

void TORV::TorvName() {
    applyCaptions(Language::Chinese);
    applyStartupCaptions();
    setWindowTitle(Qs(WindowTitle(language())));
    for (QWidget* frame : {static_cast<QWidget*>(settings_->PowerFrame), static_cast<QWidget*>(settings_->SquelchFrame),
                           static_cast<QWidget*>(settings_->OtherFrame), static_cast<QWidget*>(settings_->AdjustmentFrame)})
        frame->setEnabled(true);
}

void TORV::InitChannelGrid() {
    grid_->applyCaptions(language());
    InitAdjustments();
}

void TORV::InitAdjustments() {
    settings_->InitAdjustments();
    HLoad->hide();
    Memory->hide();
    grid_->setCurrentCell(1, 1);
}

void TORV::InitSelections() {
    Com->setCurrentIndex(0);
    Model->setCurrentIndex(0);
    settings_->VOX->setCurrentIndex(0);
    // A list already on its first entry raises no change; the port handler still has to run.
    Com_Click();
}

// ---- memory image ----

QString TORV::memoryText() const { return memoryUnshown_ ? *memoryUnshown_ : Memory->toPlainText(); }

void TORV::setMemoryText(const QString& text) {
    image_ = Image::FromText(text.toStdString());
    if (memoryUnshown_) {
        memoryUnshown_ = text;
        return;
    }
    quietMemory_ = true;
    Memory->setPlainText(text);
    quietMemory_ = false;
}

void TORV::setImage(const Image& image) { setMemoryText(QString::fromLatin1(image.hex())); }

bool TORV::decodeImage() {
    if (!IsProgrammableModel(chosenModel())) {
        grid_->ClearChannelGrid();
        return false;
    }
    if (!image_) {
        prompter_.message(this, Qs(InvalidImageText(language())), PromptIcon::Warning);
        return false;
    }
    const DecodedRadio decoded = DecodeImage(*image_, language());
    // The signalling windows hold a copy of the old image's section: an OK from them would store it over
    // the new one. They close (as with Cancel); opened again they show the new image.
    closeSignallingWindows();
    grid_->ClearChannelGrid();
    sections_ = decoded.sections;
    settings_->showDecoded(decoded);
    grid_->loadGrid(decoded.grid, decoded.channelsShown);
    return true;
}

// The image as the editors hold it (what Save or Write would store, a gap in the table filled as Yes
// fills it); the image in hand when there is none to make. Nothing changes: it is for comparing.
std::optional<Image> TORV::editedImage() const {
    if (!IsProgrammableModel(chosenModel()) || !image_) return image_;
    const auto goOn = [](const std::string&) { return true; };
    const auto result = EncodeImage(sections_, settings_->settings(), grid_->grid(), goOn, language());
    return result ? std::optional<Image>(result->memory) : image_;
}

bool TORV::encodeImage() {
    // An unknown model encodes nothing; what asked for the encode goes on as it would have.
    if (!IsProgrammableModel(chosenModel())) return true;
    grid_->commitOpenEditor();
    if (!image_) {
        prompter_.message(this, Qs(InvalidImageText(language())), PromptIcon::Warning);
        return false;
    }
    const auto ask = [this](const std::string& text) {
        // Yes fills the gaps from the old image: a stray Enter must not say it for the user.
        const bool yes = prompter_.cautiousQuestion(this, Qs(text), PromptIcon::Question, kQuestionTitle.in(language()));
        if (!yes) MsgInterrupt();
        return yes;
    };
    auto result = EncodeImage(sections_, settings_->settings(), grid_->grid(), ask, language());
    if (!result) {
        // An empty reason: the user answered No, and the question has said so.
        if (!result.error().empty()) prompter_.message(this, Qs(InvalidImageText(language())), PromptIcon::Warning);
        return false;
    }
    setImage(result->memory);
    sections_ = std::move(result->sections);
    // The channels filled in show what went into the image, as a read of it would show them.
    if (!result->filled.empty()) {
        const DecodedRadio decoded = DecodeImage(result->memory, language());
        ChannelGrid shown = grid_->grid();
        for (const int channel : result->filled) shown[size_t(channel - 1)] = decoded.grid[size_t(channel - 1)];
        grid_->loadGrid(shown, sections_.channelCount);
    }
    rebaselineUndo(); // the editors' data in the image: no change of the user's
    return true;
}

// ---- commands of the window itself ----

void TORV::Clean_Click() {
    if (link_ && link_->refuseWhileTransferring()) return;
    Model_Click();
    decodeImage();
    settings_->clearForNew();
    grid_->ClearChannelGrid();
    recordStep(StepKind::New);
}

// Ends at once unless something is at stake: a transfer running, or changes not kept in a file or radio.
void TORV::Exit_Click() {
    if (!mayEnd()) return;
    exiting_ = true;
    exitApplication(0);
}

bool TORV::mayEnd() {
    if (link_->anyTransferRunning()) {
        const QString question = Qs(ExitDuringTransferQuestion(link_->runningKind(), language()));
        // Closed by the transfer's end before an answer: its own ending is said, and Exit is asked for
        // again by the user if still wanted.
        if (prompter_.transientQuestion(this, question, PromptIcon::Warning) != true) return false;
        // Stopped as a failure would stop it, and said before the program ends.
        const QString holds = link_->stopRunningTransfer();
        if (!holds.isEmpty()) prompter_.message(this, holds, PromptIcon::Warning);
    }
    grid_->commitOpenEditor();
    if (!history_ || !history_->changedSinceKept()) return true;
    switch (prompter_.unsavedQuestion(this, Qs(UnsavedChangesQuestion(language())))) {
    case UnsavedAnswer::Discard: return true;
    case UnsavedAnswer::Cancel: return false;
    case UnsavedAnswer::Save: break;
    }
    files_->Save_Click();
    return !history_->changedSinceKept(); // a save cancelled or failed keeps the program open
}

QString TORV::endBySignal(const QString& signalName, int status) {
    QString said;
    if (link_->anyTransferRunning()) said = QStringLiteral("stopped by %1: ").arg(signalName) + link_->stopRunningTransfer();
    exiting_ = true;
    exitApplication(status);
    return said;
}

QString TORV::endWithoutEventLoop() const {
    const QString holds = link_->runningTransferEnding();
    return holds.isEmpty() ? QString() : QStringLiteral("zrprog: the display was lost during a transfer: ") + holds;
}

void TORV::CmdExit_Click() { Exit_Click(); }

void TORV::Model_Click() {
    if (link_) link_->refusePortOrModelChange();
}

void TORV::layOutMemory() {
    if (!memoryUnshown_) return;
    Memory->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setMemoryText(*std::exchange(memoryUnshown_, std::nullopt));
}

void TORV::Memory_Click() {
    layOutMemory();
    Memory->setFocus();
    Memory->selectAll();
}

void TORV::About_Click() {
    prompter_.message(this, Qs(AboutText(language())), PromptIcon::Information, About->text());
}

void TORV::MsgInterrupt() { link_->MsgInterrupt(); }
bool TORV::refuseWhileTransferring() { return link_->refuseWhileTransferring(); }
std::string TORV::chosenModel() const { return Model->currentText().toStdString(); }
ImageOrigin TORV::imageOrigin() const { return link_->imageOrigin(); }
void TORV::setImageOrigin(const ImageOrigin& origin) { link_->setImageOrigin(origin); }
void TORV::markImageKept() {
    if (history_) history_->markKept();
}

void TORV::setPort(const QString& path) {
    port_ = path;
    link_->selectDevice(path);
}

void TORV::closeEvent(QCloseEvent* e) {
    if (!exiting_) {
        if (!mayEnd()) {
            e->ignore();
            return;
        }
        for (QWidget* w : {dialogWindow.data(), recoveryWindow.data(), signallingListWindow.data(),
                           signallingDetailWindow.data()})
            if (w) w->close();
    }
    e->accept();
}

bool TORV::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Memory && e->type() == QEvent::Show) layOutMemory();
    if (e->type() == QEvent::Close && !imageClosing_) {
        if (watched == signallingListWindow.data() && !qobject_cast<SigSetting*>(watched)->handedOver())
            recordStep(StepKind::Signalling);
        if (watched == signallingDetailWindow.data()) {
            qobject_cast<SigSetting2*>(watched)->settle();
            recordStep(StepKind::Signalling);
        }
    }
    if (watched == Memory->viewport() && e->type() == QEvent::MouseButtonRelease) {
        Memory_Click();
        return false;
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---- secondary windows ----

void TORV::Signal1_Click() {
    // One signalling window at a time: a list opened beside an open detail editor (or a second list)
    // would store its copy over what the other one stores.
    for (QWidget* open : {signallingListWindow.data(), signallingDetailWindow.data()}) {
        if (!open) continue;
        open->raise();
        open->activateWindow();
        return;
    }
    auto* list = new SigSetting(sections_, prompter_, this, language());
    signallingListWindow = list;
    list->installEventFilter(this); // what it stores on closing is one undo step
    connect(list, &SigSetting::detailEditorOpened, this, [this](SigSetting2* editor) {
        signallingDetailWindow = editor;
        editor->installEventFilter(this);
    });
    ShowOnScreen(list, this);
}

// ---- handlers whose work lies with the other parts of the program ----

bool TORV::openFile(const QString& path) { return files_->openFile(path); }

void TORV::Open1_Click() { files_->Open1_Click(); }
void TORV::Save_Click() { files_->Save_Click(); }
void TORV::Read_Click() { link_->Read_Click(); }
void TORV::Write1_Click() { link_->Write1_Click(); }

void TORV::WriteAlignment_Click() { link_->WriteWithAlignment(); }

void TORV::RandomFreCommand_Click() {
    if (link_->refuseWhileTransferring()) return;
    if (!dialogWindow) dialogWindow = new Dialog(*grid_, language(), nullptr, this);
    ShowOnScreen(dialogWindow, this);
}
void TORV::Recovery_Click() {
    if (!recoveryWindow) {
        RecoveryLink link;
        link.port = MSComm1;
        link.showProgress = [this](double value) { ProgressBar1->setValue(static_cast<int>(value)); };
        link.setTransferMode = [this](int mode) { link_->setTransferMode(mode); };
        link.transferRunning = [this] { return link_->transferRunning(); };
        link.language = [this] { return language(); };
        link.backupOfThisRadio = [this](const QString& head) { return link_->backupOfThisRadio(head); };
        auto* window = new ZR18ReBak(prompter_, std::move(link), this);
        auto* diff = new BackupDiffView(*window, [this] {
            const auto edited = editedImage();
            return edited ? QString::fromLatin1(edited->hex()) : memoryText();
        });
        // An edit made while the window stays open counts, as does its undo. Queued: the stack also says
        // so while the main window is being taken down, when the view must not be asked to draw.
        if (history_)
            connect(history_->stack(), &QUndoStack::indexChanged, diff, &BackupDiffView::refresh, Qt::QueuedConnection);
        window->setAttribute(Qt::WA_DeleteOnClose);
        recoveryWindow = window;
    }
    ShowOnScreen(recoveryWindow, this);
}
void TORV::Chinese_Click() { SwitchLanguage(*this, Language::Chinese); }
void TORV::English_Click() { SwitchLanguage(*this, Language::English); }
void TORV::ComSet_Click() { link_->ComSet_Click(); }
void TORV::UpLoad_Click() { link_->UpLoad_Click(); }
void TORV::AdvancedFunction_Click() { service_->AdvancedFunction_Click(); }
void TORV::Com_Click() { link_->Com_Click(); }
void TORV::内存写频_Click() { link_->WriteMemoryTable(); }

} // namespace zr
