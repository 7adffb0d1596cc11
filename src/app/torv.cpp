#include "app/torv.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <utility>

#include "app/torv_link.h"
#include "channels/channel_grid_editor.h"
#include "channels/random_dialog.h"
#include "csv/channel_list_commands.h"
#include "files/file_commands.h"
#include "history/undo_history.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/radio_models.h"
#include "link/link_messages.h"
#include "recovery/backup_diff_view.h"
#include "recovery/zr18_rebak_window.h"
#include "serial/port_choice.h"
#include "serial/serial_adapter.h"
#include "service/developer_panel.h"
#include "service/torv_service.h"
#include "settings/settings_panel.h"
#include "signalling/sig_setting2_window.h"
#include "signalling/sig_setting_window.h"
#include "ui/captions.h"
#include "ui/look.h"
#include "ui/on_screen.h"
#include "ui/prompter.h"
#include "ui/qt_translations.h"
#include "ui/sized_combo_box.h"

namespace zr {

namespace {
QString Qs(const std::string& s) { return QString::fromStdString(s); }

// The developer password box shows "*" for every typed character, whatever the platform's style.
class StarPasswordStyle : public QProxyStyle {
public:
    explicit StarPasswordStyle(QObject* owner) : QProxyStyle() { setParent(owner); }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};
// The status line: a status bar gives its widgets one line's height, so a wrapped message asks for the
// height of all its lines itself.
class StatusLine : public QLabel {
public:
    using QLabel::QLabel;
    void fitHeight() {
        const int h = text().isEmpty() ? 0 : heightForWidth(width());
        if (h != minimumHeight()) setMinimumHeight(h);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        fitHeight();
    }
};

// Encode, switch, decode: the channels on screen go into the image first, and the texts the decoder
// writes (power levels, "none") come back in the new language.
void SwitchLanguage(TORV& w, Language lang) {
    ChannelGridEditor& grid = *w.channelGrid();
    grid.commitOpenEditor();
    bool decode = false;
    // Decoding after an encode that wrote nothing (unknown model, invalid image, a question answered
    // No) would replace the channels on screen with the old image's; the grid's texts follow instead.
    if (!grid.text(1, 1).isEmpty())
        decode = IsProgrammableModel(w.Model->currentText().toStdString()) && w.encodeImage();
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
    TorvLinkControls linkControls;
    linkControls.model = Model;
    linkControls.com = Com;
    linkControls.port = MSComm1;
    linkControls.progressText = ProgressText;
    linkControls.progressBar = ProgressBar1;
    linkControls.settings = settings_;
    linkControls.sections = &sections_;
    linkControls.recoveryWindow = &recoveryWindow;
    link_ = new TorvLink(*this, linkControls);
    files_ = new FileCommands(*this, {File, fileMenuTail(), Chinese});
    // CSV import and export, row copy and paste, printing
    new ChannelListCommands(*this, {File, fileMenuTail(), Chinese}, {grid_, settings_, Model});
    Form_Load();
    buildUndo();
    // The keyboard starts where the highlight is: channel 1's receive frequency.
    grid_->MSFlexGrid1->setFocus();
}

void TORV::buildMenus() {
    auto action = [this](QMenu* menu, const char* name, auto slot) {
        auto* a = menu->addAction(QString());
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    File = menuBar()->addMenu(QString());
    File->setObjectName("File");
    NewData = action(File, "NewData", &TORV::NewData_Click);
    OpenData = action(File, "OpenData", &TORV::OpenData_Click);
    SaveAs = action(File, "SaveAs", &TORV::SaveAs_Click);
    // As every desktop program has them; Save always asks for a name, so Ctrl+S is a Save as.
    NewData->setShortcut(QKeySequence::New);
    OpenData->setShortcut(QKeySequence::Open);
    SaveAs->setShortcut(QKeySequence::Save);
    File->addSeparator();
    Exit = action(File, "Exit", &TORV::Exit_Click);

    Program = menuBar()->addMenu(QString());
    Program->setObjectName("Program");
    ReadData2 = action(Program, "ReadData2", &TORV::ReadData2_Click);
    WriteData = action(Program, "WriteData", &TORV::WriteData_Click);
    WriteAlignment = action(Program, "WriteAlignment", &TORV::WriteAlignment_Click);

    Setting = menuBar()->addMenu(QString());
    Setting->setObjectName("Setting");
    LanguageMenu = Setting->addMenu(QString());
    LanguageMenu->setObjectName("Language");
    // A click toggles an item's mark before its handler runs. The marks change with the captions, in
    // the middle of the switch (its encode still speaks the language in force), so the toggle is undone.
    auto languageItem = [this](const char* name, const char* text, void (TORV::*slot)()) {
        auto* a = LanguageMenu->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a, slot](bool checked) {
            a->setChecked(!checked);
            (this->*slot)();
        });
        return a;
    };
    Chinese = languageItem("Chinese", "中文", &TORV::Chinese_Click);
    English = languageItem("English", "English", &TORV::English_Click);
    ComSet = action(Setting, "ComSet", &TORV::ComSet_Click);

    Help = menuBar()->addMenu(QString());
    Help->setObjectName("Help");
    UpLoad = action(Help, "UpLoad", &TORV::UpLoad_Click);
    AdvancedFunction = action(Help, "AdvancedFunction", &TORV::AdvancedFunction_Click);
    About = action(Help, "About", &TORV::About_Click);
}

QWidget* TORV::buildCentral() {
    auto* central = new QWidget(this);
    auto named = [](auto* w, const char* name) {
        w->setObjectName(name);
        return w;
    };

    // Model and port, with the reminder to read first.
    Model1 = named(new QLabel(central), "Model1");
    Model = named(new QComboBox(central), "Model");
    for (const char* m : kModelNames) Model->addItem(m);
    Port1 = named(new QLabel(central), "Port1");
    Com = named(new SizedComboBox(central), "Com");
    for (const std::string& entry : FixedPortEntries()) Com->addItem(QString::fromStdString(entry));
    ReadPrompt = named(new QLabel(central), "ReadPrompt");
    SetWarningColour(ReadPrompt);
    ReadPrompt->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(Model1);
    top->addWidget(Model);
    top->addSpacing(16);
    top->addWidget(Port1);
    top->addWidget(Com);
    top->addSpacing(24);
    top->addWidget(ReadPrompt, 1);

    // The three tabs: settings, channels, advanced.
    SSTab1 = named(new QTabWidget(central), "SSTab1");
    settings_ = new SettingsPanel(prompter_, SSTab1);
    grid_ = new ChannelGridEditor(SSTab1);
    auto* channelsPage = new QWidget(SSTab1);
    auto* channelsLayout = new QVBoxLayout(channelsPage);
    channelsLayout->setContentsMargins(2, 2, 2, 2); // the tab's frame is margin enough: the window fits 800x600
    channelsLayout->addWidget(grid_);
    auto* advanced = new QWidget(SSTab1);
    DevPasswordLabel = named(new QLabel(advanced), "DevPasswordLabel");
    DevPasswordBox = named(new QLineEdit(advanced), "DevPasswordBox");
    DevPasswordBox->setEchoMode(QLineEdit::Password);
    DevPasswordBox->setStyle(new StarPasswordStyle(DevPasswordBox));
    DevPasswordBox->setMaximumWidth(200);
    service_ = new TorvService(*this, *MSComm1, advanced);
    HLoad = service_->panel();
    Memory = named(new QPlainTextEdit(advanced), "Memory");
    setMemoryText(Qs(DefaultImage()));
    Memory->installEventFilter(this); // its fixed-pitch font and its text are laid out when it is first shown
    Memory->viewport()->installEventFilter(this);
    auto* password = new QHBoxLayout;
    password->addWidget(DevPasswordLabel);
    password->addWidget(DevPasswordBox);
    password->addStretch(1);
    auto* advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addLayout(password);
    advancedLayout->addWidget(HLoad);
    advancedLayout->addWidget(Memory, 1);
    advancedLayout->addStretch(0);
    SSTab1->addTab(settings_, QString());
    SSTab1->addTab(channelsPage, QString());
    SSTab1->addTab(advanced, QString());
    SSTab1->setCurrentIndex(1);
    // Hidden until the service codes open them.
    DevPasswordLabel->hide();
    DevPasswordBox->hide();

    // Command buttons.
    auto button = [&](const char* name, void (TORV::*slot)()) {
        auto* b = named(new QPushButton(central), name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    Clean = button("Clean", &TORV::Clean_Click);
    Open1 = button("Open1", &TORV::Open1_Click);
    Save = button("Save", &TORV::Save_Click);
    Read = button("Read", &TORV::Read_Click);
    Write1 = button("Write1", &TORV::Write1_Click);
    RandomFreCommand = button("RandomFreCommand", &TORV::RandomFreCommand_Click);
    Signal1 = button("Signal1", &TORV::Signal1_Click);
    Recovery = button("Recovery", &TORV::Recovery_Click);
    CmdExit = button("CmdExit", &TORV::CmdExit_Click);
    Recovery->hide();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Clean, Open1, Save}) buttons->addWidget(b);
    buttons->addSpacing(16);
    for (QPushButton* b : {Read, Write1}) buttons->addWidget(b);
    buttons->addSpacing(16);
    for (QPushButton* b : {RandomFreCommand, Signal1, Recovery}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CmdExit);

    ProgressText = named(new QLabel(central), "ProgressText");
    ProgressText->setMinimumWidth(QFontMetrics(font()).horizontalAdvance("Progress:100%") + 8);
    ProgressBar1 = named(new QProgressBar(central), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // In the status bar, right of its messages: a row of its own would not fit an 800x600 screen.
    ProgressBar1->setFixedWidth(260);
    // Messages wrap onto a second line rather than lose their end; the whole text is also the tooltip.
    StatusText = named(new StatusLine(central), "StatusText");
    StatusText->setWordWrap(true);
    StatusText->setTextFormat(Qt::PlainText);
    StatusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(StatusText, 1);
    statusBar()->addPermanentWidget(ProgressText);
    statusBar()->addPermanentWidget(ProgressBar1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    ServiceWindowControls service;
    service.settings = settings_;
    service.recovery = Recovery;
    service.devPasswordBox = DevPasswordBox;
    service.devPasswordLabel = DevPasswordLabel;
    service.memory = Memory;
    service.sections = &sections_;
    service.writeMemoryToRadio = [this] { 内存写频_Click(); };
    service.openRecovery = [this] { Recovery_Click(); };
    service_->setControls(std::move(service));

    connect(Model, &QComboBox::currentIndexChanged, this, &TORV::Model_Click);
    connect(Com, &QComboBox::currentIndexChanged, this, &TORV::Com_Click);
    return central;
}

void TORV::showStatus(const QString& text) {
    StatusText->setText(text);
    StatusText->setToolTip(text);
    static_cast<StatusLine*>(StatusText)->fitHeight();
}

QAction* TORV::fileMenuTail() const {
    const QList<QAction*> items = File->actions();
    const qsizetype exitAt = items.indexOf(Exit);
    return exitAt > 0 && items[exitAt - 1]->isSeparator() ? items[exitAt - 1] : Exit;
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

// ---- captions ----

Language TORV::language() const { return Chinese->isChecked() ? Language::Chinese : Language::English; }

void TORV::applyCaptions(Language lang) {
    auto text = [lang](CaptionId id) { return Qs(Caption(id, lang)); };
    setWindowTitle(Qs(WindowTitle(lang)));
    ReadPrompt->setText(text(CaptionId::ReadPrompt));
    File->setTitle(text(CaptionId::FileMenu));
    NewData->setText(text(CaptionId::NewData));
    OpenData->setText(text(CaptionId::OpenData));
    SaveAs->setText(text(CaptionId::SaveAs));
    Exit->setText(text(CaptionId::Exit));
    Program->setTitle(text(CaptionId::ProgramMenu));
    ReadData2->setText(text(CaptionId::ReadData2));
    WriteData->setText(text(CaptionId::WriteData));
    WriteAlignment->setText(text(CaptionId::WriteAlignment));
    Setting->setTitle(text(CaptionId::SettingMenu));
    LanguageMenu->setTitle(text(CaptionId::LanguageMenu));
    ComSet->setText(text(CaptionId::ComSet));
    Help->setTitle(text(CaptionId::HelpMenu));
    UpLoad->setText(text(CaptionId::UpLoad));
    AdvancedFunction->setText(text(CaptionId::AdvancedFunction));
    About->setText(text(CaptionId::About));
    Port1->setText(text(CaptionId::Port1));
    Model1->setText(text(CaptionId::Model1));
    DevPasswordLabel->setText(text(CaptionId::DevPasswordLabel));
    SSTab1->setTabText(0, text(CaptionId::Tab0));
    SSTab1->setTabText(1, text(CaptionId::Tab1));
    SSTab1->setTabText(2, text(CaptionId::Tab2));
    Chinese->setChecked(lang == Language::Chinese);
    English->setChecked(lang == Language::English);
    Clean->setText(text(CaptionId::Clean));
    Open1->setText(text(CaptionId::Open1));
    Save->setText(text(CaptionId::Save));
    Read->setText(text(CaptionId::Read));
    Write1->setText(text(CaptionId::Write1));
    RandomFreCommand->setText(text(CaptionId::RandomFreCommand));
    Signal1->setText(text(CaptionId::Signal1));
    Recovery->setText(text(CaptionId::Recovery));
    CmdExit->setText(text(CaptionId::CmdExit));
    settings_->applyCaptions(lang);
    grid_->applyCaptions(lang);
    if (history_) history_->applyCaptions(lang);
    if (auto* panel = dynamic_cast<DeveloperPanel*>(HLoad)) panel->applyCaptions(lang);
    // Chinese is the start-up form: the menus that name both languages there ("文件File") do so again.
    if (lang == Language::Chinese) applyStartupCaptions();
    UseQtTranslations(lang); // standard buttons and file dialogs: 是/否 in Chinese
}

// The menus as laid out, before any language is chosen, name both languages ("文件File").
void TORV::applyStartupCaptions() {
    File->setTitle(Qs(StartupCaption(CaptionId::FileMenu)));
    Program->setTitle(Qs(StartupCaption(CaptionId::ProgramMenu)));
    Setting->setTitle(Qs(StartupCaption(CaptionId::SettingMenu)));
    LanguageMenu->setTitle(Qs(StartupCaption(CaptionId::LanguageMenu)));
    Help->setTitle(Qs(StartupCaption(CaptionId::HelpMenu)));
    About->setText(Qs(StartupCaption(CaptionId::About)));
    if (history_) history_->applyStartupCaptions();
}

// ---- memory image ----

QString TORV::memoryText() const { return memoryUnshown_ ? *memoryUnshown_ : Memory->toPlainText(); }

void TORV::setMemoryText(const QString& text) {
    if (memoryUnshown_) {
        memoryUnshown_ = text;
        return;
    }
    quietMemory_ = true;
    Memory->setPlainText(text);
    quietMemory_ = false;
}

bool TORV::decodeImage() {
    if (!IsProgrammableModel(Model->currentText().toStdString())) {
        grid_->ClearChannelGrid();
        return false;
    }
    auto decoded = DecodeImage(memoryText().toStdString(), language());
    if (!decoded) {
        prompter_.message(this, Qs(InvalidImageText(language())), PromptIcon::Warning);
        return false;
    }
    // The signalling windows hold a copy of the old image's section: an OK from them would store it over
    // the new one. They close (as with Cancel); opened again they show the new image.
    closeSignallingWindows();
    grid_->ClearChannelGrid();
    sections_ = decoded->sections;
    settings_->showDecoded(*decoded);
    grid_->loadGrid(decoded->grid, decoded->channelsShown);
    return true;
}

// The image as the editors hold it (what Save or Write would store, a gap in the table filled as Yes
// fills it); the memory text when there is none to make. Nothing changes: it is for comparing.
QString TORV::editedImage() const {
    if (!IsProgrammableModel(Model->currentText().toStdString()) || !IsValidImage(memoryText().toStdString()))
        return memoryText();
    const auto goOn = [](const std::string&) { return true; };
    const auto result = EncodeImage(sections_, settings_->settings(), grid_->grid(), goOn, language());
    return result ? Qs(result->memory) : memoryText();
}

bool TORV::encodeImage() {
    // An unknown model encodes nothing; what asked for the encode goes on as it would have.
    if (!IsProgrammableModel(Model->currentText().toStdString())) return true;
    grid_->commitOpenEditor();
    if (!IsValidImage(memoryText().toStdString())) {
        prompter_.message(this, Qs(InvalidImageText(language())), PromptIcon::Warning);
        return false;
    }
    const auto ask = [this](const std::string& text) {
        // Yes fills the gap from the old image: a stray Enter must not say it for the user.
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
    setMemoryText(Qs(result->memory));
    sections_ = std::move(result->sections);
    rebaselineUndo(); // the editors' data in the image: no change of the user's
    return !result->declined;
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
        if (!prompter_.cautiousQuestion(this, question, PromptIcon::Warning)) return false;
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

void TORV::CmdExit_Click() { Exit_Click(); }

void TORV::Model_Click() {}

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
void TORV::markImageFromRadioOrFile() { link_->markImageFromRadioOrFile(); }
void TORV::markImageDamaged(const DamageMark& mark) { link_->setDamageMark(mark); }
DamageMark TORV::damageMark() const { return link_->damageMark(); }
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
    if (e->type() == QEvent::Close && !imageClosing_ &&
        (watched == signallingListWindow.data() || watched == signallingDetailWindow.data()))
        recordStep(StepKind::Signalling);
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
        auto* diff = new BackupDiffView(*window, [this] { return editedImage(); });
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
