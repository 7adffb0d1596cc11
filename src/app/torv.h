// The main window: owns the memory image and every editor of it, and routes the menus and buttons.
#pragma once

#include <functional>
#include <optional>

#include <QMainWindow>
#include <QPointer>

#include "history/edit_history.h"
#include "image/radio_model.h"
#include "ui/image_window.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace zr {

class ChannelGridEditor;
class FileCommands;
class Prompter;
class SerialAdapter;
class SettingsPanel;
class TorvLink;
class TorvService;
class UndoHistory;

class TORV : public QMainWindow, public ImageWindow {
    Q_OBJECT
public:
    // Every message box goes through `prompter`; the window runs its start-up (Form_Load) here.
    explicit TORV(Prompter& prompter, QWidget* parent = nullptr);

    // Model and port.
    QLabel* Model1;
    QComboBox* Model;
    QLabel* Port1;
    QComboBox* Com;
    QLabel* ReadPrompt;
    QTabWidget* SSTab1;
    // The memory image as 1024 hexadecimal digits; hidden unless the developer panel shows it.
    QPlainTextEdit* Memory;

    // Menus and their items.
    QMenu* File;
    QAction* NewData;
    QAction* OpenData;
    QAction* SaveAs;
    QAction* Exit;
    QMenu* Program;
    QAction* ReadData2;
    QAction* WriteData;
    QAction* WriteAlignment; // writes this data's trims even into a radio it was not read from
    QMenu* Setting;
    QMenu* LanguageMenu; // object name "Language"
    QAction* Chinese;
    QAction* English;
    QAction* ComSet;
    QMenu* Help;
    QAction* UpLoad;
    QAction* AdvancedFunction;
    QAction* About;

    // Command buttons.
    QPushButton* Clean;
    QPushButton* Open1;
    QPushButton* Save;
    QPushButton* Read;
    QPushButton* Write1;
    QPushButton* RandomFreCommand;
    QPushButton* Signal1;
    QPushButton* Recovery;
    QPushButton* CmdExit;

    // The serial port control: the link opens it per transfer, the developer panel on demand.
    SerialAdapter* MSComm1;

    // The status line: why a typed value was not taken, what it became (empty: nothing to say).
    QLabel* StatusText;
    void showStatus(const QString& text);

    // Transfer progress (driven by the link).
    QLabel* ProgressText;
    QProgressBar* ProgressBar1;

    // Advanced tab: developer password and the developer panel frame (filled by the service functions).
    QLabel* DevPasswordLabel;
    QLineEdit* DevPasswordBox;
    QGroupBox* HLoad; // the DeveloperPanel of the service functions

    // Secondary windows, closed in this order when the main window is closed.
    QPointer<QWidget> dialogWindow;           // random generator
    QPointer<QWidget> recoveryWindow;         // backup recovery
    QPointer<QWidget> signallingListWindow;
    QPointer<QWidget> signallingDetailWindow;

    // Where commands added to the File menu go: before the separator above Exit.
    QAction* fileMenuTail() const;

    ChannelGridEditor* channelGrid() const { return grid_; }
    SettingsPanel* settingsPanel() const { return settings_; }
    Prompter& prompter() const override { return prompter_; }
    QWidget* windowWidget() override { return this; }

    std::optional<Image> image() const override { return image_; }
    void setImage(const Image& image) override;
    // The memory box is a view of the image: it shows the image's digits, and what is typed into it
    // becomes the image when it is one.
    QString memoryText() const override;
    void setMemoryText(const QString& text) override;
    std::optional<Image> editedImage() const;
    // Section values of the last decode or encode; the signalling windows work on these.
    Sections& sections() { return sections_; }
    const Sections& sections() const { return sections_; }

    // Shows the memory image in the editors. False (with a message, nothing changed) for an invalid
    // image; with an unknown model only the grid is emptied.
    bool decodeImage() override;
    // Writes the editors back into the memory image. False when the caller's write or save must not
    // go on: the image is invalid (message, nothing changed) or a question was answered No.
    bool encodeImage() override;

    // The interface language is the check mark of the Chinese menu item.
    zr::Language language() const override;
    std::string chosenModel() const override;
    // Rewrites every caption of the window from the language tables.
    void applyCaptions(zr::Language lang);

    // Serial device chosen on the command line (--port), empty when none; it is selected in Com.
    QString port() const { return port_; }
    void setPort(const QString& path);
    // Read, write, progress, abort and the port choice.
    TorvLink* link() const { return link_; }
    bool refuseWhileTransferring() override;
    ImageOrigin imageOrigin() const override;
    void setImageOrigin(const ImageOrigin& origin) override;
    void markImageKept() override;
    // A desktop logout (SIGTERM, SIGHUP): a running transfer stops as a failure would, what the radio
    // holds is returned for stderr (nobody is left to read a box), and the program ends with `status`.
    QString endBySignal(const QString& signalName, int status);
    // The program ended from inside a library (the display lost): the line for stderr saying what the
    // radio holds, empty when no transfer runs. Uses no window.
    QString endWithoutEventLoop() const;

    // Undo and redo (the Edit menu). A command that changed the image or the editors records one step;
    // one that only re-encoded or re-decoded them (no change of the user's) rebaselines.
    UndoHistory* undoHistory() const { return history_; }
    void recordStep(StepKind kind, int count = 0, const std::string& file = {}) override;
    void rebaselineUndo() override;
    // What a step holds and puts back: the image, the section copies and what the editors show.
    EditState editState() const;
    void showEditState(const EditState& state);

    // How Exit and CmdExit end the program (tests replace it).
    std::function<void(int)> exitApplication;

public slots:
    void Form_Load();
    void TorvName();
    void InitChannelGrid();
    void InitAdjustments();
    void InitSelections();

    void Clean_Click();
    void NewData_Click() { Clean_Click(); }
    void OpenData_Click() { Open1_Click(); }
    void SaveAs_Click() { Save_Click(); }
    void ReadData2_Click() { Read_Click(); }
    void WriteData_Click() { Write1_Click(); }
    void WriteAlignment_Click();
    void Exit_Click();
    void CmdExit_Click();
    void Model_Click();
    void Memory_Click();
    void About_Click();
    // Aborts what is running and says so.
    void MsgInterrupt();

    // Handled by the files, link, generator, signalling, language and service functions.
    void Open1_Click();
    void Save_Click();
    void Read_Click();
    void Write1_Click();
    void RandomFreCommand_Click();
    void Signal1_Click();
    void Recovery_Click();
    void Chinese_Click();
    void English_Click();
    void ComSet_Click();
    void UpLoad_Click();
    void AdvancedFunction_Click();
    void Com_Click();

public:
    // Developer panel: writes the memory image as it stands, without encoding first.
    void 内存写频_Click();
    // A file named on the command line (a double-clicked .Pex or .Rox): opened as Open does.
    bool openFile(const QString& path);

protected:
    // Form_Unload: the secondary windows go first.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    QWidget* buildCentral();
    void applyStartupCaptions();
    void layOutMemory();
    void buildUndo();
    void closeSignallingWindows();
    // Before Exit or closing the window: a running transfer and unkept changes are asked about. False
    // when the user keeps the program open.
    bool mayEnd();

    Prompter& prompter_;
    ChannelGridEditor* grid_;
    SettingsPanel* settings_;
    FileCommands* files_ = nullptr; // Open, Save, dropped files, recent files
    TorvService* service_;
    TorvLink* link_ = nullptr;
    UndoHistory* history_ = nullptr;
    Sections sections_;
    std::optional<Image> image_; // none while the memory box holds typed text that is not an image
    QString port_;
    bool exiting_ = false;
    bool quietMemory_ = false;   // the program, not the user, is setting the memory box
    // The memory box's text until the box is first shown (its font and text wait: laying them out is
    // work nobody sees at start-up); empty once it has been.
    std::optional<QString> memoryUnshown_ = QString();
    bool imageClosing_ = false;  // signalling windows closed for a new image store nothing
};

} // namespace zr
