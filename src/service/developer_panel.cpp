/*
 * A group box of developer tools whose buttons each pass one action to the host (memory table,
 * decoding, encoding, writing to the radio, recovery), to the panel's port, or to the prompter.
 * The constructor makes every button through addButton, which ties its click to a member handler,
 * then lays the buttons out in a grid four wide in the order they were made. applyCaptions sets
 * every caption for a language and also refreshes the trace row. Port actions open the port on
 * demand through ensurePortOpen, which reports a refusal, and the two send actions close the port
 * again before reporting. The trace checkbox and its label follow the port's own trace state
 * through refreshTrace.
 */
#include "service/developer_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/auto_backup.h"
#include "image/bilingual.h"
#include "image/hex.h"
#include "image/sections.h"
#include "link/link_messages.h"
#include "service/developer_tools.h"
#include "ui/bilingual_text.h"
#include "ui/prompter.h"

namespace zr {

namespace {

// QString::fromStdString reads its input as UTF-8, which suits the std::string results of the
// image and link helpers.
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Button i goes to row i / 4 and column i % 4, so the sixteen buttons fill four rows; for example
// the ninth, 打开端口 (index 8), lands at row 2, column 0.
constexpr int kButtonColumns = 4;

constexpr Bilingual kPanelTitle{"高级隐藏功能", "Hidden Advanced Functions"};
constexpr Bilingual kNotice{"本模块功能仅用于内部开发使用，如若随意使用，可能造成严重后果！",
                            "These functions are for development only; careless use can have serious consequences!"};
constexpr Bilingual kShowTable{"开启内存表", "Show Memory Table"};
constexpr Bilingual kHideTable{"关闭内存表", "Hide Memory Table"};
constexpr Bilingual kTrace{"串口跟踪", "Serial Trace"};
constexpr Bilingual kTraceFile{"跟踪文件：", "Trace file: "};
constexpr Bilingual kTraceUnwritable{"无法写入跟踪文件：", "The trace file cannot be written: "};
constexpr Bilingual kSendFailed{"数据发送失败：", "Sending failed: "};
constexpr Bilingual kPortOpened{"端口已打开。", "The port is open."};
constexpr Bilingual kPortAlreadyOpen{"端口已经是打开的。", "The port was open already."};
constexpr Bilingual kPortClosed{"端口已关闭。", "The port is closed."};
constexpr Bilingual kPortAlreadyClosed{"端口已经是关闭的。", "The port was closed already."};
constexpr Bilingual kVersionSent{"已向对讲机发送版本信息指令，端口已重新关闭。",
                                 "The version query was sent to the radio; the port is closed again."};
// %1 takes the notice's hex text length halved, which is its byte count.
constexpr Bilingual kOwnerNoticeSent{"已向对讲机发送机主声明（%1字节），端口已重新关闭。",
                                     "The owner notice (%1 bytes) was sent to the radio; the port is closed again."};


} // namespace

// now_ is the only clock that Command2 reads.
DeveloperPanel::DeveloperPanel(DeveloperPanelHost& host, PanelPort& port, Prompter& prompter, QWidget* parent)
    : QGroupBox(parent), host_(host), port_(port), prompter_(prompter),
      now_([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("HLoad"));
    auto* outer = new QVBoxLayout(this);

    Notice1 = new QLabel(this);
    Notice1->setObjectName(QStringLiteral("Notice1"));
    Notice1->setWordWrap(true);
    outer->addWidget(Notice1);

    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // Memory table tools first, then the port and its frames, then the read-outs.
    开启内存表 = addButton(QStringLiteral("开启内存表"), &DeveloperPanel::开启内存表_Click);
    整理内存 = addButton(QStringLiteral("整理内存"), &DeveloperPanel::整理内存_Click);
    格式化排列 = addButton(QStringLiteral("格式化排列"), &DeveloperPanel::格式化排列_Click);
    显示各区块 = addButton(QStringLiteral("显示各区块"), &DeveloperPanel::显示各区块_Click);
    读内存区 = addButton(QStringLiteral("读内存区"), &DeveloperPanel::读内存区_Click);
    写内存区 = addButton(QStringLiteral("写内存区"), &DeveloperPanel::写内存区_Click);
    内存写频 = addButton(QStringLiteral("内存写频"), &DeveloperPanel::内存写频_Click);
    内存恢复 = addButton(QStringLiteral("内存恢复"), &DeveloperPanel::内存恢复_Click);
    打开端口 = addButton(QStringLiteral("打开端口"), &DeveloperPanel::打开端口_Click);
    关闭端口 = addButton(QStringLiteral("关闭端口"), &DeveloperPanel::关闭端口_Click);
    版本信息 = addButton(QStringLiteral("版本信息"), &DeveloperPanel::版本信息_Click);
    OwnerNotice = addButton(QStringLiteral("OwnerNotice"), &DeveloperPanel::OwnerNotice_Click);
    补码提示 = addButton(QStringLiteral("补码提示"), &DeveloperPanel::补码提示_Click);
    错误信息 = addButton(QStringLiteral("错误信息"), &DeveloperPanel::错误信息_Click);
    Command1 = addButton(QStringLiteral("Command1"), &DeveloperPanel::Command1_Click);
    Command2 = addButton(QStringLiteral("Command2"), &DeveloperPanel::Command2_Click);
    // Only the sixteen buttons from addButton are direct QPushButton children at this point, and
    // findChildren returns them in creation order, so reordering the addButton calls moves buttons
    // in the grid.
    const auto buttons = findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i) grid->addWidget(buttons[i], i / kButtonColumns, i % kButtonColumns);

    auto* traceRow = new QHBoxLayout;
    outer->addLayout(traceRow);
    TraceSwitch = new QCheckBox(this);
    TraceSwitch->setObjectName(QStringLiteral("TraceSwitch"));
    TraceFileLabel = new QLabel(this);
    TraceFileLabel->setObjectName(QStringLiteral("TraceFileLabel"));
    TraceFileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    traceRow->addWidget(TraceSwitch);
    traceRow->addWidget(TraceFileLabel, 1);
    // The captions and the checkbox state are set before the toggled connection exists, so this
    // first sync cannot reach setTraceEnabled.
    applyCaptions(host_.language());
    connect(TraceSwitch, &QCheckBox::toggled, this, [this](bool on) { TraceSwitch_Toggled(on); });
}

// lang_ is kept for the handlers that read it later (checksums, blocks, trace messages); the other
// handlers ask host_.language() at click time.
void DeveloperPanel::applyCaptions(Language lang) {
    lang_ = lang;
    setTitle(U(kPanelTitle, lang));
    Notice1->setText(U(kNotice, lang));
    // Most buttons carry their control's name as their Chinese caption.
    const struct {
        QPushButton* button;
        const char* english;
        // When this is null, the button's object name serves as its Chinese caption.
        const char* chinese = nullptr; // when it differs from the name
    } buttons[] = {
        {整理内存, "Tidy Memory"},        {格式化排列, "Format Lines"},   {显示各区块, "Show Blocks"},
        {读内存区, "Decode Memory"},      {写内存区, "Encode Memory"},    {内存写频, "Write Memory"},
        {内存恢复, "Memory Recovery"},    {打开端口, "Open Port"},        {关闭端口, "Close Port"},
        {版本信息, "Version Info"},       {OwnerNotice, "OwnerNotice"},  {补码提示, "Checksums"},
        {错误信息, "Error Record"},       {Command1, "Channel Count", "信道数"}, {Command2, "Show Date", "显示日期"},
    };
    // For example, in Chinese Command1 shows "信道数" and 整理内存 shows its object name; in English they
    // show "Channel Count" and "Tidy Memory".
    for (const auto& b : buttons)
        b.button->setText(lang == Language::Chinese ? (b.chinese ? QString::fromUtf8(b.chinese) : b.button->objectName())
                                                    : QString::fromUtf8(b.english));
    // Not asked of the host: the panel is made while the main window is still being built.
    开启内存表->setText(U(tableShown_ ? kHideTable : kShowTable, lang));
    TraceSwitch->setText(U(kTrace, lang));
    refreshTrace();
}

// The name given here also serves as the Chinese caption in applyCaptions unless a separate one is
// listed there, so it must stay readable.
QPushButton* DeveloperPanel::addButton(const QString& name, void (DeveloperPanel::*handler)()) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return button;
}

void DeveloperPanel::showPlain(const QString& text, const QString& title) {
    prompter_.message(window(), text, PromptIcon::None, title);
}

// The new state comes from the host rather than tableShown_, so a click always flips what the host
// actually shows; tableShown_ only keeps the caption right when the language changes.
void DeveloperPanel::开启内存表_Click() {
    const bool show = !host_.memoryShown();
    host_.setMemoryShown(show);
    tableShown_ = show;
    开启内存表->setText(U(show ? kHideTable : kShowTable, lang_));
}

// Each block's checksum appears in its own message, one after another.
void DeveloperPanel::补码提示_Click() {
    for (const BlockChecksum& sum : BlockChecksums(host_.memoryText().toStdString(), lang_))
        showPlain(FromUtf8(sum.text()));
}

void DeveloperPanel::显示各区块_Click() {
    // Shown from a split of its own: the main window's section values may hold signalling edits
    // that are not encoded yet, and looking must not throw them away.
    for (const ImageBlock& block : ImageBlocks(host_.memoryText().toStdString(), lang_))
        showPlain(FromUtf8(BlockLines(block.hex)), FromUtf8(block.name));
}

void DeveloperPanel::读内存区_Click() { host_.decodeMemory(); }

void DeveloperPanel::写内存区_Click() { host_.encodeMemory(); }

void DeveloperPanel::内存写频_Click() {
    // The table may have been typed into by hand; a broken image never goes to a radio.
    if (!IsValidImage(host_.memoryText().toStdString())) {
        prompter_.message(window(), FromUtf8(UnwritableTableText(host_.language())), PromptIcon::Warning);
        return;
    }
    host_.writeMemoryToRadio();
}

void DeveloperPanel::内存恢复_Click() { host_.openRecovery(); }

// Only line breaks are removed from the table text; nothing else is changed.
void DeveloperPanel::整理内存_Click() {
    host_.setMemoryText(FromUtf8(StripLineBreaks(host_.memoryText().toStdString())));
}

void DeveloperPanel::格式化排列_Click() {
    // Laid out straight from the cleaned text: the transfer buffer belongs to the transfer and is
    // rebuilt at every start, so routing the text through it would only endanger a running one.
    const std::string clean = StripLineBreaks(host_.memoryText().toStdString());
    // The host's channel count goes into the layout of the lines.
    host_.setMemoryText(FromUtf8(FormatImageLines(clean, host_.channelCount())));
}

// True when the port is already open or opens now. Otherwise the warning shows the #000 link error
// line, then the port's refusal text, or the open result's error when that text is empty.
bool DeveloperPanel::ensurePortOpen() {
    if (port_.isOpen()) return true;
    const auto opened = port_.open();
    if (opened) return true;
    // #000, then why and what to do, in the interface language.
    const Language lang = host_.language();
    const QString why = port_.refusalText(lang);
    prompter_.message(window(), FromUtf8(LinkErrorText(0, lang)) + QLatin1Char('\n') + (why.isEmpty() ? ErrorText(opened) : why),
                      PromptIcon::Warning);
    return false;
}

// On success the given text is shown; on failure the send-failed prefix is followed by the
// result's error.
void DeveloperPanel::reportSent(const Result<void>& sent, const QString& done) {
    if (sent)
        prompter_.message(window(), done, PromptIcon::Information);
    else
        prompter_.message(window(), U(kSendFailed, host_.language()) + ErrorText(sent), PromptIcon::Warning);
}

// Each port button says what it did: the panel shows no port state of its own.
void DeveloperPanel::打开端口_Click() {
    // The state is read before opening so the message can tell "opened" from "was open already".
    const bool wasOpen = port_.isOpen();
    if (ensurePortOpen())
        prompter_.message(window(), U(wasOpen ? kPortAlreadyOpen : kPortOpened, host_.language()), PromptIcon::Information);
}

void DeveloperPanel::关闭端口_Click() {
    const bool wasOpen = port_.isOpen();
    if (wasOpen) port_.close();
    prompter_.message(window(), U(wasOpen ? kPortClosed : kPortAlreadyClosed, host_.language()), PromptIcon::Information);
}

void DeveloperPanel::版本信息_Click() {
    if (!ensurePortOpen()) return;
    const auto sent = port_.sendData(QString::fromLatin1(kVersionFrameHex.data(), qsizetype(kVersionFrameHex.size())));
    // The port is closed only if it is still open after the send; the report follows in either
    // case.
    if (port_.isOpen()) port_.close();
    reportSent(sent, U(kVersionSent, host_.language()));
}

void DeveloperPanel::OwnerNotice_Click() {
    if (!ensurePortOpen()) return;
    const auto sent =
        port_.sendHexData(QString::fromLatin1(kOwnershipSentenceHex.data(), qsizetype(kOwnershipSentenceHex.size())));
    // Closed before the report, so the port ends closed whether or not the send worked.
    port_.close();
    // For example, 40 hex characters report 20 bytes.
    reportSent(sent, U(kOwnerNoticeSent, host_.language()).arg(kOwnershipSentenceHex.size() / 2));
}

void DeveloperPanel::错误信息_Click() { showPlain(host_.serviceFlagsText()); }

void DeveloperPanel::Command1_Click() { showPlain(QString::number(host_.channelCount())); }

void DeveloperPanel::Command2_Click() {
    // The time stamp the automatic backup would name an archive with now.
    showPlain(FromUtf8(BackupTimeStamp(LocalTimeOf(now_()))));
}

// The port is asked only when its state differs. After a failure, refreshTrace puts the checkbox
// back to the port's real state.
void DeveloperPanel::TraceSwitch_Toggled(bool on) {
    if (port_.traceEnabled() != on) {
        if (auto set = port_.setTraceEnabled(on); !set)
            prompter_.message(window(), U(kTraceUnwritable, lang_) + port_.traceFilePath() + "\n" + ErrorText(set),
                              PromptIcon::Warning);
    }
    refreshTrace();
}

void DeveloperPanel::refreshTrace() {
    const bool on = port_.traceEnabled();
    // The blocker keeps this setChecked from calling TraceSwitch_Toggled again.
    if (TraceSwitch->isChecked() != on) {
        const QSignalBlocker quiet(TraceSwitch);
        TraceSwitch->setChecked(on);
    }
    const QString path = port_.traceFilePath();
    // With an empty path the label is cleared instead of showing a bare prefix.
    TraceFileLabel->setText(path.isEmpty() ? QString() : U(kTraceFile, lang_) + path);
}

} // namespace zr
