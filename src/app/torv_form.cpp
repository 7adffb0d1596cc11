// The main window's form: its menus, its controls and their layout, the status line, and the captions
// in either language. What the controls do is in torv.cpp and the subsystems' files.
#include "app/torv.h"

#include <QAction>
#include <QComboBox>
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
#include <QVBoxLayout>

#include <utility>

#include "channels/channel_grid_editor.h"
#include "history/undo_history.h"
#include "image/default_image.h"
#include "image/radio_models.h"
#include "serial/port_choice.h"
#include "service/developer_panel.h"
#include "service/torv_service.h"
#include "settings/settings_panel.h"
#include "ui/captions.h"
#include "ui/look.h"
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
} // namespace

// ---- the form: menus, controls, status line ----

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
    setImage(DefaultImage());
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

} // namespace zr
