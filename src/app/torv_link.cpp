#include "app/torv_link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "files/backup_archives.h"
#include "history/edit_history.h"
#include "image/hex.h"
#include "image/radio_model.h"
#include "image/radio_models.h"
#include "image/sections.h"
#include "link/link_messages.h"
#include "link/transfer_driver.h"
#include "link/transfer_ending.h"
#include "platform/paths.h"
#include "recovery/zr18_rebak_window.h"
#include "serial/port_choice.h"
#include "serial/port_list.h"
#include "serial/serial_adapter.h"
#include "settings/settings_panel.h"
#include "ui/captions.h"
#include "ui/prompter.h"

namespace zr {

namespace {
QString Qs(const std::string& s) { return QString::fromStdString(s); }

constexpr Bilingual kPortPrompt{"请输入纯数字的端口号，比如COM2就直接输入2",
                               "Enter the port number (2 for COM2) or the device path (such as /dev/ttyUSB0):"};
constexpr Bilingual kSentenceEnd{"。", "."};
constexpr Bilingual kReadFailedStatus{"读频失败：", "Read failed: "};
constexpr Bilingual kWriteFailedStatus{"写频失败：", "Write failed: "};
constexpr Bilingual kNotDigitsText{"您输入的不是纯数字！", "That is neither a port number nor a device path!"};

TorvLink::PortLister& Lister() {
    static TorvLink::PortLister lister;
    return lister;
}
std::vector<std::string> DetectPorts() { return Lister() ? Lister()() : SerialPortsPresent(); }

} // namespace

TorvLink::TorvLink(ImageWindow& window, const TorvLinkControls& controls)
    : QObject(window.windowWidget()), w_(window), c_(controls), window_(window.windowWidget()),
      driver_(new TransferDriver(controls.port, this)) {
    connect(driver_, &TransferDriver::progress, this, &TorvLink::onProgress);
    connect(driver_, &TransferDriver::finished, this, &TorvLink::onFinished);
    connect(driver_, &TransferDriver::alignmentDecided, this,
            [this](AlignmentWrite decision, const QString&) { alignment_ = decision; });
    // Questions and error boxes wait for the driver to finish the batch it is in: a box's own event
    // loop must not run the transfer from inside one of its steps.
    connect(driver_, &TransferDriver::retryQuestion, this, [this] { askRetry(); });
    connect(driver_, &TransferDriver::failed, this, [this] { askRetry(); }); // the port went away
    connect(driver_, &TransferDriver::commandError, this, &TorvLink::onCommandError, Qt::QueuedConnection);
    connect(controls.port, &SerialAdapter::received, this, &TorvLink::onReceived);

    com_ = c_.com;
    // Asking the system for its serial devices walks every tty it has (a few hundred on a desktop):
    // done beside the window's start-up, the list takes the devices as soon as they are known. Opening
    // the list looks again, so it never shows less than a look of that moment.
    startupScan_ = std::async(std::launch::async, [this] {
        std::vector<std::string> detected = DetectPorts();
        QMetaObject::invokeMethod(this, [this, detected] { addPortEntries(detected); }, Qt::QueuedConnection);
    });
    // A cable plugged in after start-up shows up the next time the list is opened.
    com_->installEventFilter(this);
}

TorvLink::~TorvLink() {
    if (startupScan_.valid()) startupScan_.wait(); // its answer is dropped with this object
}

void TorvLink::setPortLister(PortLister lister) { Lister() = std::move(lister); }

void TorvLink::addDetectedPorts() { addPortEntries(DetectPorts()); }

// Entries are only added: the one in use must not vanish from under the port. A list that had nothing
// to choose (no device at start-up) takes its first entry as a choice of the user's, unless a port was
// set meanwhile.
void TorvLink::addPortEntries(const std::vector<std::string>& detected) { mergePortEntries(detected, true); }

void TorvLink::mergePortEntries(const std::vector<std::string>& detected, bool chooseFirst) {
    chooseFirst = chooseFirst && c_.port->portName().isEmpty(); // never moves a port set another way
    std::vector<std::string> held;
    for (int i = 0; i < com_->count(); ++i) held.push_back(com_->itemText(i).toStdString());
    const std::vector<std::string> entries = PortListEntries(held, detected);
    if (entries == held) return;
    const QString current = com_->currentText();
    {
        const QSignalBlocker quiet(com_);
        com_->clear();
        for (const std::string& e : entries) com_->addItem(Qs(e));
        com_->setCurrentIndex(current.isEmpty() && chooseFirst ? 0 : com_->findText(current));
    }
    if (current.isEmpty() && chooseFirst) Com_Click();
}

bool TorvLink::eventFilter(QObject* watched, QEvent* e) {
    // Compared only: the window may be half destroyed when its last events come through here.
    if (watched == com_) {
        const bool click = e->type() == QEvent::MouseButtonPress;
        bool popupKey = false;
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            popupKey = key->key() == Qt::Key_F4 || key->key() == Qt::Key_Space ||
                       ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && (key->modifiers() & Qt::AltModifier));
        }
        if (click || popupKey) addDetectedPorts();
    }
    return QObject::eventFilter(watched, e);
}

bool TorvLink::transferRunning() const { return driver_->isRunning() || asking_; }

bool TorvLink::restoreRunning() const {
    const auto* recovery = qobject_cast<const ZR18ReBak*>(c_.recoveryWindow->data());
    return recovery && recovery->restoreRunning();
}

// Two transfers on one cable would mix their frames; a restore half done would leave the radio with
// half a backup.
bool TorvLink::refuseWhileRestoring() {
    if (!restoreRunning()) return false;
    w_.prompter().message(window_, QString::fromUtf8(kRestoreBusyText.in(w_.language())), PromptIcon::Warning);
    return true;
}

bool TorvLink::openPort(bool chineseOnly) {
    SerialAdapter& port = *c_.port;
    if (port.isOpen() || port.open()) return true;
    const Language lang = chineseOnly ? Language::Chinese : w_.language();
    // The second line says why and what to do: a missing device, no permission, a port in use.
    const QString text = Qs(LinkErrorText(0, lang)) + QLatin1Char('\n') + Qs(PortRefusalText(port.refusal(), lang));
    w_.prompter().message(window_, text, PromptIcon::Critical);
    return false;
}

// ---- starts ----

bool TorvLink::refuseWhileTransferring() {
    if (!transferRunning()) return false;
    // Closed by the end of the transfer: a refusal must not outlive what it waited for.
    w_.prompter().transientMessage(window_, Qs(TransferBusyText(w_.language())), PromptIcon::Warning);
    return true;
}

bool TorvLink::refusePortOrModelChange() {
    if (!transferRunning()) return false;
    {
        const QSignalBlocker quietCom(c_.com), quietModel(c_.model);
        c_.com->setCurrentIndex(c_.com->findText(startedPortEntry_));
        c_.model->setCurrentIndex(c_.model->findText(startedModel_));
    }
    refuseWhileTransferring();
    return true;
}

void TorvLink::noteStart() {
    startedPort_ = c_.port->portName();
    startedPortEntry_ = c_.com->currentText();
    startedModel_ = c_.model->currentText();
}

void TorvLink::Read_Click() {
    if (refuseWhileRestoring()) return;
    if (!repeating_ && driver_->isRunning()) {
        refuseWhileTransferring();
        return;
    }
    earlierBlocks_ = 0;
    lastStart_ = Start::Read;
    ++starts_;
    asking_ = false;
    noteStart();
    if (!openPort(false)) return;
    mode_ = Reading;
    // Another model in the box: nothing is sent and nothing said; the port stays open.
    if (!IsProgrammableModel(w_.chosenModel())) return;
    if (auto started = driver_->start(TransferKind::Read); !started) {
        // Only the port can stop a read from starting, and it is open: say why anyway.
        w_.prompter().message(window_, Qs(LinkErrorText(1, w_.language())) + QLatin1Char('\n') + ErrorText(started),
                              PromptIcon::Warning);
    }
}

void TorvLink::Write1_Click() { startWrite(Start::Write); }

void TorvLink::WriteWithAlignment() { startWrite(Start::WriteWithAlignment); }

void TorvLink::WriteMemoryTable() { startWrite(Start::MemoryTable); }

void TorvLink::startWrite(Start how) {
    if (refuseWhileRestoring()) return;
    if (!repeating_ && driver_->isRunning()) {
        refuseWhileTransferring();
        return;
    }
    if (repeating_) {
        earlierBlocks_ = std::max(earlierBlocks_, driver_->blocksWritten());
        if (!driver_->radioHead().isEmpty()) earlierHead_ = driver_->radioHead();
    } else {
        earlierBlocks_ = 0;
        earlierHead_.clear();
    }
    lastStart_ = how;
    ++starts_;
    asking_ = false;
    noteStart();
    // A broken memory table never goes to a radio, and is refused before the port is touched.
    if (!w_.image()) {
        w_.prompter().message(window_, Qs(InvalidImageText(w_.language())), PromptIcon::Warning);
        return;
    }
    const bool chineseOnly = how == Start::MemoryTable;
    // The panel writes the table as it stands: a damaged one is sent only when the user insists.
    if (how == Start::MemoryTable && !repeating_ && !FailingChecks(*w_.image()).empty() &&
        !w_.prompter().cautiousQuestion(window_, QString::fromUtf8(kDamagedImageQuestion.in(w_.language())), PromptIcon::Warning))
        return;
    // An image that failed its checks when it was opened or read: the encode below would seal whatever
    // is wrong in it, with or without its alignment.
    if (how != Start::MemoryTable && !repeating_ && origin_.damage.damaged()) {
        if (!w_.prompter().cautiousQuestion(window_, Qs(WriteDamagedQuestion(origin_, w_.language())),
                                            PromptIcon::Warning))
            return;
        origin_.damage = AfterConfirmedWrite(origin_.damage);
        w_.rebaselineUndo(); // the confirmation is no step of its own; undoing the edit brings the mark back
    }
    if (!openPort(chineseOnly)) return;
    mode_ = Writing;
    if (how != Start::MemoryTable && !w_.encodeImage()) {
        // Declined: MsgInterrupt has already stopped everything and said so.
        if (mode_ != Idle) {
            driver_->abort();
            mode_ = Idle;
        }
        return;
    }
    if (!IsProgrammableModel(w_.chosenModel())) return;
    TransferOptions options;
    // Every write, the developer panel's too, goes through the alignment rule: a radio keeps its own trims
    // unless the data was read from it, or the user chose this data's (Program > Write with alignment).
    options.write.origin = origin_;
    options.write.writeAlignment = how == Start::WriteWithAlignment;
    alignment_.reset();
    // The new serial number goes only with the box ticked: a number armed for one radio and never
    // cleared would otherwise be stamped into every radio written after it.
    SettingsPanel& settings = *c_.settings;
    if (settings.ModifyCheck->isChecked()) {
        // The serial number as the box shows it now, not as it was armed when the box last lost focus.
        settings.ModifyCheck_Click();
        if (!settings.ModifyCheck->isChecked()) { // an empty box: refused and said, nothing sent
            c_.port->close();
            mode_ = Idle;
            return;
        }
        options.write.serialNoHex = settings.serialNoHex().toStdString();
    }
    if (!w_.image()) return; // an encode that could not be made has said why
    if (auto started = driver_->start(TransferKind::Write, QString::fromLatin1(w_.image()->hex()), options); !started) {
        c_.port->close();
        w_.prompter().message(window_, Qs(LinkErrorText(1, w_.language())) + QLatin1Char('\n') + ErrorText(started),
                              PromptIcon::Warning);
    }
}

void TorvLink::repeatStart() {
    // Back to the radio the transfer started on, whatever has moved the port since.
    if (c_.port->portName() != startedPort_) setDevice(startedPort_);
    repeating_ = true;
    switch (lastStart_) {
    case Start::Read: Read_Click(); break;
    case Start::Write: Write1_Click(); break; // encodes the editors again
    case Start::WriteWithAlignment: WriteWithAlignment(); break;
    case Start::MemoryTable: WriteMemoryTable(); break;
    }
    repeating_ = false;
}

TransferEnding TorvLink::ending() const {
    TransferEnding e;
    e.kind = lastStart_ == Start::Read ? TransferKind::Read : TransferKind::Write;
    e.blocksWritten = std::max(earlierBlocks_, driver_->blocksWritten());
    // An earlier attempt that wrote blocks saw the radio as it was before this write.
    const QString head = earlierBlocks_ > 0 && !earlierHead_.isEmpty() ? earlierHead_ : driver_->radioHead();
    if (e.blocksWritten > 0) e.runBackup = backupOfThisRadio(head).toStdString();
    return e;
}

void TorvLink::sayStoppedWrite() {
    w_.prompter().message(window_, WhatTheRadioHolds(ending(), w_.language()), PromptIcon::Warning);
}

TransferKind TorvLink::runningKind() const {
    if (restoreRunning()) return TransferKind::Restore;
    return lastStart_ == Start::Read ? TransferKind::Read : TransferKind::Write;
}

QString TorvLink::runningTransferEnding() const {
    if (const auto* recovery = qobject_cast<const ZR18ReBak*>(c_.recoveryWindow->data()); recovery && recovery->restoreRunning())
        return recovery->endingText(w_.language());
    if (!transferRunning()) return {};
    return WhatTheRadioHolds(ending(), w_.language());
}

QString TorvLink::stopRunningTransfer() {
    if (auto* recovery = qobject_cast<ZR18ReBak*>(c_.recoveryWindow->data()); recovery && recovery->restoreRunning())
        return recovery->stopRestore(w_.language());
    if (!transferRunning()) return {};
    const TransferEnding stopped = ending();
    ++starts_; // a retry question waiting to be asked is not asked any more
    asking_ = false;
    mode_ = Idle;
    driver_->abort();
    c_.port->close();
    resetProgress();
    w_.prompter().closeTransientMessages();
    return WhatTheRadioHolds(stopped, w_.language());
}

// ---- while running ----

void TorvLink::askRetry() {
    if (asking_) return;
    asking_ = true;
    w_.prompter().closeTransientMessages(); // the transfer has stopped: the busy refusal goes
    QTimer::singleShot(0, this, [this, start = starts_] {
        if (start != starts_ || !asking_) return; // a new start or an abort came first
        const bool reading = lastStart_ == Start::Read;
        const Language lang = w_.language();
        const StallReport& stall = driver_->stall();
        const QString why = Qs(StallText(stall, lang));
        // What failed, what to check and (a write) what the radio holds now, before Yes is chosen.
        QString text = QString::fromUtf8((reading ? kReadRetryQuestion : kWriteRetryQuestion).in(lang)) +
                       QLatin1Char('\n') + why + QString::fromUtf8(kSentenceEnd.in(lang)) + QLatin1Char('\n') +
                       Qs(StallAdvice(stall, lang));
        if (!reading) text += QLatin1Char('\n') + WhatTheRadioHolds(ending(), lang);
        const bool again = w_.prompter().question(
            window_, text, PromptIcon::Question, QString::fromUtf8((reading ? kReadRetryTitle : kWriteRetryTitle).in(lang)));
        if (start != starts_) return;
        asking_ = false;
        if (again) {
            repeatStart();
            return;
        }
        // No: the port is closed; the bar and its text keep what they showed, the status line why.
        w_.prompter().closeTransientMessages();
        driver_->abort();
        if (c_.showStatus)
            c_.showStatus(QString::fromUtf8((reading ? kReadFailedStatus : kWriteFailedStatus).in(lang)) + why);
        if (!reading) sayStoppedWrite();
    });
}

void TorvLink::onProgress(double value, bool withText) {
    c_.progressBar->setValue(static_cast<int>(std::floor(value)));
    if (withText) c_.progressText->setText(Qs(ProgressText(value, w_.language() == Language::Chinese)));
}

void TorvLink::onFinished(const QString& image) {
    w_.prompter().closeTransientMessages();
    if (mode_ == Reading)
        readFinished(image);
    else if (mode_ == Writing)
        writeFinished(image);
}

void TorvLink::readFinished(const QString& image) {
    // What the radio holds, not the file opened before; a radio whose memory fails its checks is said so
    // now, and its Write and Save ask as for a damaged file.
    const Image received = *Image::FromText(image.toStdString()); // a read that finished is whole
    origin_ = OriginOfRead(received);
    // The backup and the editors first: a program ended while a box below is open keeps both. A backup
    // that cannot be written (no folder, a full disk) does not spoil the read.
    if (const auto kept = AutoBackupWriter(BackupFolder(), backupClock_).write(image))
        runBackups_.push_back({kept->toStdString(), image.toStdString()});
    w_.setImage(received);
    w_.decodeImage();
    w_.recordStep(StepKind::Read);
    w_.markImageKept();
    resetProgress();
    if (origin_.damage.damaged())
        w_.prompter().message(window_, Qs(ReadOkText(w_.language())) + QLatin1Char('\n') +
                                           Qs(ReadDamagedNote(origin_, w_.language())), PromptIcon::Warning);
    else
        w_.prompter().message(window_, Qs(ReadOkText(w_.language())), PromptIcon::Information);
    if (const QString note = BackupFolderNote(w_.language() == Language::Chinese); !note.isEmpty())
        w_.prompter().message(window_, note, PromptIcon::Information);
    offerModelOfRadio();
}

// A dealer with radios of both models on the bench picks the wrong one easily; the radio says which it is.
void TorvLink::offerModelOfRadio() {
    const std::string serial = c_.settings->SerialNO->text().toStdString();
    const std::string chosen = w_.chosenModel();
    const std::string radioModel(ModelOfSerial(serial));
    if (radioModel.empty() || radioModel == chosen || !IsProgrammableModel(chosen)) return;
    if (w_.prompter().question(window_, Qs(OtherModelQuestion(radioModel, serial, chosen, w_.language())),
                               PromptIcon::Question))
        c_.model->setCurrentText(Qs(radioModel));
}

QString TorvLink::backupOfThisRadio(const QString& radioHead) const {
    return Qs(BackupOfThisRadio(runBackups_, radioHead.toStdString()));
}

void TorvLink::writeFinished(const QString& written) {
    // Which alignment the radio now has: the user must know whether the trims on screen went in.
    QString text = Qs(WriteOkText(w_.language()));
    const auto sent = Image::FromText(written.toStdString());
    // The radio by the serial number it answered with before the write; a new one armed is said apart.
    const std::string radioIdentity = driver_->radioIdentity().toStdString();
    const std::string before = SerialTextOf(radioIdentity);
    if (alignment_ && sent)
        text += QLatin1Char('\n') + Qs(AlignmentOutcomeText(*alignment_, before.empty() ? SerialTextOf(sent->bytes) : before,
                                                            TrimsOf(sent->bytes), w_.language()));
    if (sent && !before.empty() && SerialDigits(sent->bytes) != SerialDigits(radioIdentity))
        text += QLatin1Char('\n') + Qs(SerialWrittenText(before, SerialTextOf(sent->bytes), w_.language()));
    // Written as it is: the data is this radio's under the serial number it now has (a new one armed).
    if (alignment_ == AlignmentWrite::AsIs && sent) origin_.serial = SerialDigits(sent->bytes);
    w_.prompter().message(window_, text, PromptIcon::Information);
    resetProgress();
    c_.settings->ModifyCheck->setChecked(false);
    // The editors show what the radio now holds: its own identity block (serial number) included.
    if (sent) w_.setImage(*sent);
    w_.decodeImage();
    w_.rebaselineUndo(); // what the editors sent, as the radio now holds it: no step
    w_.markImageKept();
}

void TorvLink::resetProgress() {
    c_.progressText->clear();
    c_.progressBar->setValue(0);
}

void TorvLink::onCommandError(int code, const QString& commandText) {
    QString text = Qs(LinkErrorText(code, w_.language()));
    if (code >= 2) text += commandText;
    w_.prompter().message(window_, text, PromptIcon::Warning);
}

void TorvLink::onReceived() {
    // Bytes while nothing runs (the developer panel opened the port): whatever the radio is doing, the
    // program stops listening.
    if (mode_ == Idle) MsgInterrupt();
}

void TorvLink::MsgInterrupt() {
    const bool wasWriting = mode_ == Writing && (driver_->isRunning() || asking_);
    w_.prompter().closeTransientMessages();
    ++starts_;
    asking_ = false;
    // A restore of the recovery window keeps its port: stopping it half way would leave the radio with
    // part of a backup.
    if (!restoreRunning()) {
        mode_ = Idle;
        driver_->abort();
        c_.port->close();
    }
    w_.prompter().message(window_, QString::fromUtf8(kAbortedText.in(w_.language())), PromptIcon::Information);
    if (wasWriting) sayStoppedWrite();
    resetProgress();
}

// ---- port choice ----

void TorvLink::Com_Click() {
    if (refusePortOrModelChange()) return;
    // Errors are ignored: a port that cannot be opened is reported when a transfer opens it.
    setDevice(Qs(DeviceForEntry(c_.com->currentText().toStdString())));
}

void TorvLink::ComSet_Click() {
    if (refusePortOrModelChange()) return;
    const auto answer = w_.prompter().inputText(window_, QString::fromUtf8(kPortPrompt.in(w_.language())));
    if (!answer) return;
    const PortInput input = ParsePortInput(answer->toStdString());
    switch (input.kind) {
    case PortInput::Kind::Empty: return;
    case PortInput::Kind::NotDigits:
        w_.prompter().message(window_, QString::fromUtf8(kNotDigitsText.in(w_.language())), PromptIcon::None);
        return;
    case PortInput::Kind::Refused: c_.port->close(); return;
    case PortInput::Kind::Device: selectDevice(Qs(input.device)); return;
    case PortInput::Kind::Number: break;
    }
    setDevice(Qs(ComDevice(input.number)));
    // The list shows the port in use ("COM7" on Windows, /dev/ttyS6 elsewhere), added when missing.
    const int index = listedIndex(Qs(ComDevice(input.number)));
    const QSignalBlocker quiet(c_.com);
    c_.com->setCurrentIndex(index);
}

void TorvLink::setDevice(const QString& device) {
    c_.port->setPortName(device); // closes an open port first
}

int TorvLink::listedIndex(const QString& entry) {
    if (c_.com->findText(entry) < 0) mergePortEntries({entry.toStdString()}, false); // the choice is the caller's
    return c_.com->findText(entry);
}

void TorvLink::selectDevice(const QString& device) {
    const int index = listedIndex(device);
    if (c_.com->currentIndex() == index)
        Com_Click();
    else
        c_.com->setCurrentIndex(index); // Com_Click follows
}

void TorvLink::UpLoad_Click() {
    const QString url = UpdatePageUrl();
    const bool opened = openUrl ? openUrl(QUrl(url)) : QDesktopServices::openUrl(QUrl(url));
    if (!opened)
        w_.prompter().message(window_, Qs(UpdatePageFallbackText(url.toStdString(), w_.language())), PromptIcon::Information);
}

} // namespace zr
