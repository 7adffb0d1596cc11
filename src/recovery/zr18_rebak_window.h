// The backup recovery window ZR18ReBak: lists the automatic backups and writes the chosen one back into
// the radio, unchanged (identity block and serial number included), over the main window's port.
// No encoding before, no decoding after, no watchdog: a silent radio waits until the window is closed.
// Its captions follow the interface language in force when it opens, its messages the one in force
// when they are shown.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "image/tones.h"

class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zr {

class Prompter;
class SerialAdapter;
class TransferDriver;

// What the window uses of the main window.
struct RecoveryLink {
    SerialAdapter* port = nullptr;                // MSComm1
    std::function<void(double)> showProgress;     // ProgressBar1 (no progress text in a restore)
    std::function<void(int)> setTransferMode;     // TransferMode; 3 from a restore's start on
    std::function<bool()> transferRunning;        // a read or write of the main window is under way
    std::function<Language()> language;           // the interface language; Chinese when not given
    // The backup the main window's run made of the radio whose bytes 0-95 these are (empty: none known).
    std::function<QString(const QString& radioHead)> backupOfThisRadio;
};

class ZR18ReBak : public QDialog {
    Q_OBJECT
public:
    // folder: the backup folder; empty means zr::BackupFolder().
    ZR18ReBak(Prompter& prompter, RecoveryLink link, QWidget* parent = nullptr, const QString& folder = {});
    ~ZR18ReBak() override;

    QLabel* Label2;
    QTreeWidget* File1; // name and readable time of each archive, newest first
    QPushButton* StartRecovery;
    QPushButton* CancelButton;
    QLabel* Label1;

    QString folder() const { return folder_; }
    // The archive chosen in File1 (empty when none) and the image last loaded from one.
    QString RestorePath;
    QString RestoreImage;

    // Lists the folder again, keeping the selection when its file is still there.
    void refreshList();
    bool restoreRunning() const;
    Language language() const;
    // Stops a running restore as a failure would and returns what the radio now holds (in lang), for
    // the caller to say; empty when none ran.
    QString stopRestore(Language lang);
    // What the radio would hold if the running restore stopped now (empty when none runs); changes nothing.
    QString endingText(Language lang) const { return restoreRunning() ? stoppedText(lang) : QString(); }

public slots:
    void File1_Click();
    void StartRecovery_Click();
    void CancelButton_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int result) override; // Esc: the window goes as with Exit

private:
    bool LoadRestoreFile();
    void OpenRecoveryLink(bool otherRadio = false);
    void onFinished();
    void onFailed(const QString& reason);
    void askRetry();
    QString stoppedText(Language lang) const;
    void onCommandError(int code, const QString& commandText);
    void setRunning(bool running);
    // Closing or Exit: a running restore is asked about (No, the default, keeps it going); false keeps
    // the window open.
    bool mayClose();
    void stopLink();

    Prompter& prompter_;
    RecoveryLink link_;
    QString folder_;
    TransferDriver* driver_;
    QFileSystemWatcher* watcher_;
};

} // namespace zr
