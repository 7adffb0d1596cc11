// The main window's side of the radio link: Read and Write, the developer panel's memory write, the
// progress bar and text, the numbered link errors, the retry questions, the abort, the automatic backup
// after a read, and the choice of port. The transfer itself is the TransferDriver's; this maps its
// events onto TORV's controls and messages.
#pragma once

#include <future>
#include <string>
#include <vector>

#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "files/auto_backup.h"
#include "files/backup_archives.h"
#include "history/damage_mark.h"
#include "image/alignment_rule.h"
#include "link/transfer_ending.h"
#include "link/transfer_mode.h"
#include "ui/image_window.h"

class QComboBox;
class QLabel;
class QProgressBar;

namespace zr {

class SerialAdapter;
class SettingsPanel;
class TransferDriver;
struct Sections;

// The main window's controls the link drives and reads.
struct TorvLinkControls {
    QComboBox* model = nullptr;
    QComboBox* com = nullptr;       // the port choice
    SerialAdapter* port = nullptr;  // opened per transfer
    QLabel* progressText = nullptr;
    QProgressBar* progressBar = nullptr;
    SettingsPanel* settings = nullptr;
    Sections* sections = nullptr;   // a read's identity block goes here
    const QPointer<QWidget>* recoveryWindow = nullptr; // its restore keeps the port
    std::function<void(const QString&)> showStatus;    // the window's status line
};

class TorvLink : public QObject {
    Q_OBJECT
public:
    // TransferMode: which transfer the port's replies belong to.
    using Mode = TransferMode::Mode;
    using enum TransferMode::Mode;

    TorvLink(ImageWindow& window, const TorvLinkControls& controls);
    ~TorvLink() override;

    void Read_Click();
    void Write1_Click();
    // Program > Write with this data's alignment: the image's trims go even into a radio it was not read
    // from (the user's explicit choice; Write keeps such a radio's own).
    void WriteWithAlignment();
    // The developer panel's write: the memory table as it stands, no encoding first.
    void WriteMemoryTable();
    // Stops the window's transfer, closes the port and says so.
    void MsgInterrupt();

    void Com_Click();
    void ComSet_Click();
    void UpLoad_Click();
    // Opens a web page; false when no browser could be started (tests replace it).
    std::function<bool(const QUrl&)> openUrl;
    // A device chosen on the command line: listed in Com (once) and selected.
    void selectDevice(const QString& device);

    // True (and the busy message shown) when a transfer runs: commands that change the image wait.
    bool refuseWhileTransferring();
    // The port and the model belong to a running transfer: while one runs (or its retry question is
    // open) a change of either is refused and the lists show again what it runs on.
    bool refusePortOrModelChange();
    // Where the image came from (the alignment rule asks it) and its checks' verdict then (Write asks
    // about a damaged one until it has been edited and confirmed). Undo puts it back.
    const ImageOrigin& imageOrigin() const { return origin_; }
    void setImageOrigin(ImageOrigin origin) { origin_ = std::move(origin); }

    // Whether a read or write of the window, or a restore of the recovery window, is running.
    bool anyTransferRunning() const { return transferRunning() || restoreRunning(); }
    TransferKind runningKind() const;
    // Stops it as a failure would (nothing more is sent, the port is closed) and returns what the radio
    // now holds, for the caller to say before the program ends; empty when nothing ran.
    QString stopRunningTransfer();
    // What the radio would hold if the program ended now, in the interface language; empty when nothing
    // runs. Touches nothing: it is asked where no window may be used any more.
    QString runningTransferEnding() const;

    int transferMode() const { return mode_; }
    void setTransferMode(int mode) { mode_ = mode; } // the recovery window marks its restore
    bool transferRunning() const;
    TransferDriver* driver() const { return driver_; }
    // Looks for serial devices and puts those not yet in Com into it, in the list's order.
    void addDetectedPorts();
    void addPortEntries(const std::vector<std::string>& detected);
    // Where the look for devices goes: the system (SerialPortsPresent) unless a fixed list is put here
    // before the window is made (tests, the guide's pictures). Empty: the system again.
    using PortLister = std::function<std::vector<std::string>()>;
    static void setPortLister(PortLister lister);

    // The backup this run made of the radio whose bytes 0-95 were radioHead before a transfer wrote
    // anything (BackupOfThisRadio); empty when none is known.
    QString backupOfThisRadio(const QString& radioHead) const;

    // The moment that names the automatic backup (tests fix it); none means now.
    void setBackupClock(AutoBackupWriter::Clock clock) { backupClock_ = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Start { Read, Write, WriteWithAlignment, MemoryTable };

    void startWrite(Start how);
    // Opens the port when closed; #000 with the system's reason when it cannot.
    bool openPort(bool chineseOnly);
    bool restoreRunning() const;
    bool refuseWhileRestoring();
    void setDevice(const QString& device);
    void mergePortEntries(const std::vector<std::string>& detected, bool chooseFirst);
    // The index of an entry in Com, put in its place first when missing; the selection does not change.
    int listedIndex(const QString& entry);
    void repeatStart();
    void noteStart(); // the port and model a user start runs on
    void askRetry();

    void onProgress(double value, bool withText);
    void onFinished(const QString& image);
    void onCommandError(int code, const QString& commandText);
    void onReceived();
    void offerModelOfRadio();
    void readFinished(const QString& image);
    void writeFinished(const QString& written);
    void resetProgress();
    // After a write that stopped: what the radio now holds.
    void sayStoppedWrite();
    TransferEnding ending() const;

    ImageWindow& w_;
    TorvLinkControls c_;
    QWidget* window_; // w_.windowWidget()
    QComboBox* com_ = nullptr; // c_.com
    TransferDriver* driver_;
    std::future<void> startupScan_; // the port list's first look for devices, beside the start-up
    AutoBackupWriter::Clock backupClock_;
    int mode_ = Idle;
    Start lastStart_ = Start::Read;
    QString startedPort_, startedPortEntry_, startedModel_;
    unsigned starts_ = 0;   // user starts; a question for an older one is not asked any more
    bool asking_ = false;   // a retry question is waiting or open
    bool repeating_ = false;   // a retry answered Yes: the blocks of the attempts before still count
    int earlierBlocks_ = 0;    // blocks written by earlier attempts of this user start
    QString earlierHead_; // the radio's bytes 0-95 as an earlier attempt of this start read them
    ImageOrigin origin_; // the built-in data until a read or an open
    std::vector<RunBackup> runBackups_; // the automatic backups of this run's reads, oldest first
    std::optional<AlignmentWrite> alignment_; // what the rule decided for the write now running
};

} // namespace zr
