#include "recovery/zr18_rebak_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "files/backup_archives.h"
#include "files/backup_listing.h"
#include "files/image_file_io.h"
#include "image/bilingual.h"
#include "image/radio_model.h"
#include "image/sections.h"
#include "link/link_messages.h"
#include "link/transfer_driver.h"
#include "link/transfer_ending.h"
#include "link/transfer_mode.h"
#include "platform/paths.h"
#include "serial/serial_adapter.h"
#include "ui/bilingual_text.h"
#include "ui/prompter.h"

namespace zr {

namespace {


constexpr Bilingual kCaption{"ZR18/ZR420恢复工具", "ZR18/ZR420 Recovery Tool"};
constexpr Bilingual kChooseLabel{"请选择要恢复的文件：", "Choose the backup to restore:"};
constexpr Bilingual kStart{"开始恢复", "Start Recovery"};
constexpr Bilingual kExit{"退出", "Exit"};
constexpr Bilingual kExplanation{
    "说明：此工具仅用于恢复ZR18/ZR420\n"
    "由于读写频（复制）等原因引起的错误，\n"
    "可用此工具恢复到对应时间点内的文件存档\n"
    "注：每次操作读频成功后，软件会自动进行存档，\n"
    "当遇到写频后，出现异常情况，可用此工具进行恢复！",
    "Note: this tool only restores a ZR18/ZR420\n"
    "after errors caused by reading or writing (copying):\n"
    "it writes back the backup of the moment you choose.\n"
    "After every successful read the program makes a backup by itself;\n"
    "when a radio misbehaves after a write, restore it with this tool!"};

constexpr Bilingual kRestored{"恢复成功！", "Recovery OK!"};
// Refusals: nothing is sent for them.
constexpr Bilingual kNoFileChosen{"请先选择要恢复的文件！", "Choose the backup to restore first!"};
constexpr Bilingual kNotAnImage{"所选文件不是有效的存档，无法恢复！",
                                "The chosen file is not a valid backup; it cannot be restored!"};
constexpr Bilingual kLinkBusy{"正在读写频，请等待完成后再恢复！",
                              "A read or write is running: wait until it has finished, then restore."};
constexpr Bilingual kPortLost{"端口已断开，恢复未完成！", "The port was disconnected; the recovery did not finish!"};
constexpr Bilingual kOtherRadioQuestion{
    "此备份属于对讲机 %1，而连接的对讲机是 %2。恢复会把另一台对讲机的序列号和校准值写入这台对讲机。对讲机尚未被改写。仍要恢复吗？",
    "This backup is of radio %1, but the radio connected is %2. Restoring it would put the other radio's serial "
    "number and alignment into this radio. The radio has not been changed. Restore anyway?"};
// A stalled restore: restarted twice like a read, then asked.
constexpr Bilingual kRetryQuestion{"恢复失败！是否重试？", "Recovery failed! Try again?"};
constexpr Bilingual kRetryTitle{"恢复提示", "Recovery"};

} // namespace

ZR18ReBak::ZR18ReBak(Prompter& prompter, RecoveryLink link, QWidget* parent, const QString& folder)
    : QDialog(parent), prompter_(prompter), link_(std::move(link)),
      folder_(QDir::cleanPath(folder.isEmpty() ? BackupFolder() : folder)) {
    setObjectName("ZR18ReBak");
    const Language lang = language();
    setWindowTitle(U(kCaption.in(lang)));
    setModal(false);

    Label2 = new QLabel(U(kChooseLabel.in(lang)), this);
    Label2->setObjectName("Label2");
    File1 = new QTreeWidget(this);
    File1->setObjectName("File1");
    File1->setColumnCount(2);
    File1->setHeaderHidden(true);
    File1->setRootIsDecorated(false);
    File1->setUniformRowHeights(true);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    File1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    File1->header()->setStretchLastSection(true);
    StartRecovery = new QPushButton(U(kStart.in(lang)), this);
    StartRecovery->setObjectName("StartRecovery");
    StartRecovery->setAutoDefault(false);
    CancelButton = new QPushButton(U(kExit.in(lang)), this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    Label1 = new QLabel(U(kExplanation.in(lang)), this);
    Label1->setObjectName("Label1");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(StartRecovery);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(File1, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    resize(460, 400);

    connect(File1, &QTreeWidget::itemSelectionChanged, this, &ZR18ReBak::File1_Click);
    connect(StartRecovery, &QPushButton::clicked, this, &ZR18ReBak::StartRecovery_Click);
    connect(CancelButton, &QPushButton::clicked, this, &ZR18ReBak::CancelButton_Click);

    // Backups made while the window is open (a read in the main window) appear without reopening it.
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { refreshList(); });

    driver_ = link_.port ? new TransferDriver(link_.port, this) : nullptr;
    if (driver_) {
        connect(driver_, &TransferDriver::progress, this, [this](double value, bool) {
            if (link_.showProgress) link_.showProgress(value);
        });
        connect(driver_, &TransferDriver::finished, this, &ZR18ReBak::onFinished);
        connect(driver_, &TransferDriver::failed, this, &ZR18ReBak::onFailed);
        connect(driver_, &TransferDriver::commandError, this, &ZR18ReBak::onCommandError);
        // Asked once the driver has finished the batch it is in (a box's event loop must not run it).
        connect(driver_, &TransferDriver::retryQuestion, this, &ZR18ReBak::askRetry, Qt::QueuedConnection);
    }
    refreshList();
}

ZR18ReBak::~ZR18ReBak() {
    if (driver_ && driver_->isRunning()) driver_->abort();
}

Language ZR18ReBak::language() const { return link_.language ? link_.language() : Language::Chinese; }

bool ZR18ReBak::restoreRunning() const { return driver_ && driver_->isRunning(); }

void ZR18ReBak::refreshList() {
    const QString kept = File1->currentItem() && File1->currentItem()->isSelected()
                             ? File1->currentItem()->text(0)
                             : QString();
    {
        const QSignalBlocker block(File1);
        File1->clear();
        for (const BackupArchive& a : ListBackupArchives(folder_)) {
            auto* item = new QTreeWidgetItem(File1, {QString::fromStdString(a.name),
                                                     QString::fromStdString(ReadableBackupTime(a.time, language()))});
            if (item->text(0) == kept) {
                File1->setCurrentItem(item);
                item->setSelected(true);
            }
        }
    }
    File1_Click();
    if (!watcher_->directories().contains(folder_) && QDir(folder_).exists()) watcher_->addPath(folder_);
}

void ZR18ReBak::File1_Click() {
    const QList<QTreeWidgetItem*> chosen = File1->selectedItems();
    RestorePath = chosen.isEmpty() ? QString() : QDir(folder_).filePath(chosen.front()->text(0));
}

void ZR18ReBak::StartRecovery_Click() {
    if (restoreRunning()) return; // Start is disabled meanwhile; a second start would cut in mid-transfer
    if (RestorePath.isEmpty()) {
        prompter_.message(this, U(kNoFileChosen.in(language())), PromptIcon::Warning);
        return;
    }
    if (link_.transferRunning && link_.transferRunning()) {
        prompter_.message(this, U(kLinkBusy.in(language())), PromptIcon::Warning);
        return;
    }
    if (!LoadRestoreFile()) {
        prompter_.message(this, U(kNotAnImage.in(language())), PromptIcon::Critical);
        return;
    }
    if (!FailingChecks(RestoreImage.toStdString()).empty() &&
        !prompter_.cautiousQuestion(this, U(kDamagedImageQuestion.in(language())), PromptIcon::Warning))
        return;
    OpenRecoveryLink();
}

// The whole archive must be one image: anything else would put bytes into the radio it cannot use.
bool ZR18ReBak::LoadRestoreFile() {
    const auto load = LoadImageFile(RestorePath);
    if (!load) return false;
    RestoreImage = QString::fromLatin1(load->hex());
    return true;
}

void ZR18ReBak::OpenRecoveryLink(bool otherRadio) {
    if (link_.setTransferMode) link_.setTransferMode(TransferMode::Restoring);
    TransferOptions options;
    // The watchdog of a read: a radio that stops answering is not waited for without end.
    options.autoRetries = 2;
    options.watchdog = true;
    options.write.otherRadio = otherRadio;
    const Result<void> started = driver_ ? driver_->start(TransferKind::Restore, RestoreImage, options) : Fail();
    if (!started) {
        QString text = QString::fromStdString(LinkErrorText(0, language()));
        // What a user needs to fix it: why the port was refused, or why the backup was.
        if (driver_ && driver_->portOpenFailed())
            text += QLatin1Char('\n') + QString::fromStdString(PortRefusalText(driver_->port().refusal(), language()));
        else if (!started.error().empty())
            text += QLatin1Char('\n') + ErrorText(started);
        prompter_.message(this, text, PromptIcon::Warning);
        return;
    }
    setRunning(true);
}

void ZR18ReBak::onFinished() {
    prompter_.closeTransientMessages(); // a question about the restore goes with it
    setRunning(false);
    prompter_.message(this, U(kRestored.in(language())), PromptIcon::Information);
}

void ZR18ReBak::onFailed(const QString&) {
    prompter_.closeTransientMessages();
    setRunning(false);
    // Another radio's backup: nothing was written. Its serial number and calibration would replace this
    // radio's, so it goes in only when the user says so.
    if (driver_ && driver_->machine() && driver_->machine()->otherRadioRefused()) {
        const QString backup = QString::fromStdString(SerialTextOf(RestoreImage.toStdString()));
        const QString radio = QString::fromStdString(SerialTextOf(driver_->radioIdentity().toStdString()));
        // Asked once the driver has finished the batch it is in: a box's own event loop must not run it.
        QTimer::singleShot(0, this, [this, backup, radio] {
            if (prompter_.cautiousQuestion(this, U(kOtherRadioQuestion.in(language())).arg(backup, radio),
                                           PromptIcon::Warning))
                OpenRecoveryLink(true);
        });
        return;
    }
    prompter_.message(this, U(kPortLost.in(language())) + QLatin1Char('\n') + stoppedText(language()), PromptIcon::Warning);
}

void ZR18ReBak::askRetry() {
    if (!driver_ || driver_->isRunning()) return;
    prompter_.closeTransientMessages();
    if (prompter_.question(this, U(kRetryQuestion.in(language())), PromptIcon::Question, U(kRetryTitle.in(language())))) {
        driver_->answerRetry(true);
        return;
    }
    driver_->abort();
    setRunning(false);
    prompter_.message(this, stoppedText(language()), PromptIcon::Warning);
}

QString ZR18ReBak::stoppedText(Language lang) const {
    if (!driver_) return {};
    std::string backup;
    if (driver_->blocksWritten() > 0 && link_.backupOfThisRadio)
        backup = link_.backupOfThisRadio(driver_->radioHead()).toStdString();
    return WhatTheRadioHolds({TransferKind::Restore, driver_->blocksWritten(), backup}, lang);
}

QString ZR18ReBak::stopRestore(Language lang) {
    if (!restoreRunning()) return {};
    driver_->abort();
    setRunning(false);
    return stoppedText(lang);
}

void ZR18ReBak::onCommandError(int code, const QString& commandText) {
    // #002-#007 name the command that could not be sent.
    QString text = QString::fromStdString(LinkErrorText(code, language()));
    if (code >= 2) text += commandText;
    prompter_.message(this, text, PromptIcon::Warning);
}

void ZR18ReBak::setRunning(bool running) { StartRecovery->setEnabled(!running); }

void ZR18ReBak::CancelButton_Click() { close(); }

void ZR18ReBak::showEvent(QShowEvent* e) {
    refreshList();
    QDialog::showEvent(e);
}

void ZR18ReBak::closeEvent(QCloseEvent* e) {
    if (!mayClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void ZR18ReBak::done(int result) {
    if (!mayClose()) return;
    QDialog::done(result);
}

bool ZR18ReBak::mayClose() {
    if (!restoreRunning()) {
        stopLink();
        return true;
    }
    // As the main window's Exit: half a backup in the radio is the user's choice, and said.
    const Language lang = language();
    const auto stop = prompter_.transientQuestion(
        this, QString::fromStdString(ExitDuringTransferQuestion(TransferKind::Restore, lang)), PromptIcon::Warning);
    if (stop != true) return false; // No, or the restore ended while asked (and has said so)
    stopLink();
    return true;
}

// A restore is stopped by closing the port. A read or write of the main window keeps its port.
void ZR18ReBak::stopLink() {
    if (restoreRunning()) {
        // half a backup must not go unsaid
        prompter_.message(this, stopRestore(language()), PromptIcon::Warning);
    } else if (link_.port && link_.port->isOpen() && !(link_.transferRunning && link_.transferRunning())) {
        link_.port->close();
    }
}

} // namespace zr
