/*
 * Shows the three signalling slots as rows of an enable box, a type list and two prompt tone
 * buttons. Each control changes list_, and showSlots then redraws every row from list_, which also
 * takes back a refused change. OK stores the rebuilt block through storeBlock. Advanced stores it
 * too, opens SigSetting2 on the result with the earlier section for restoring, hands it over
 * through detailEditorOpened and closes. Cancel closes without touching sections.
 */
#include "signalling/sig_setting_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "image/sections.h"
#include "signalling/sig_setting2_window.h"
#include "ui/bilingual_text.h"
#include "ui/on_screen.h"
#include "ui/prompter.h"
#include "ui/result_text.h"

#include "image/hex.h"

namespace zr {

namespace {
} // namespace

SigSetting::SigSetting(Sections& sections, Prompter& prompter, QWidget* parent, Language lang)
    : QWidget(parent, Qt::Window), sections_(sections), prompter_(prompter), lang_(lang),
      list_(sections.signallingCount, BytesToHex(sections.signalling)) {
    setObjectName("SigSetting");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U(kListCaption, lang));

    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kSignallingSlots; ++i) {
        const QString n = QString::number(i);
        // Object names use the 0-based index and captions the 1-based slot number: "SigFrame0" is
        // captioned with slot 1.
        SigFrame[i] = new QGroupBox(U(kSlotCaption, lang) + QString::number(i + 1), this);
        SigFrame[i]->setObjectName("SigFrame" + n);
        SigEnabled[i] = new QCheckBox(U(kEnabledCaption, lang), SigFrame[i]);
        SigEnabled[i]->setObjectName("SigEnabled" + n);
        SigType[i] = new QComboBox(SigFrame[i]);
        SigType[i]->setObjectName("SigType" + n);
        for (SignallingType t : kListTypes) SigType[i]->addItem(QString::fromUtf8(ListTypeText(t, lang)));
        SigType[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The two option buttons of a slot exclude each other because they share its frame.
        Pre[i] = new QRadioButton(U(kPreCaption, lang), SigFrame[i]);
        Pre[i]->setObjectName("Pre" + n);
        Post[i] = new QRadioButton(U(kPostCaption, lang), SigFrame[i]);
        Post[i]->setObjectName("Post" + n);

        auto* row = new QHBoxLayout(SigFrame[i]);
        row->addWidget(SigEnabled[i]);
        row->addSpacing(8);
        row->addWidget(SigType[i]);
        row->addSpacing(16);
        row->addWidget(Pre[i]);
        row->addWidget(Post[i]);
        row->addStretch(1);
        layout->addWidget(SigFrame[i]);

        // Each lambda captures its own slot index i.
        connect(SigEnabled[i], &QCheckBox::clicked, this, [this, i] { SigEnabled_Click(i); });
        connect(SigType[i], &QComboBox::activated, this, [this, i] { SigType_Click(i); });
        connect(Pre[i], &QRadioButton::clicked, this, [this, i] {
            list_.setTone(i, PromptTone::Before);
            showSlots();
        });
        connect(Post[i], &QRadioButton::clicked, this, [this, i] {
            list_.setTone(i, PromptTone::After);
            showSlots();
        });
    }

    auto button = [this, lang](const char* name, const Bilingual& text, void (SigSetting::*slot)()) {
        auto* b = new QPushButton(U(text, lang), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    OKButton = button("OKButton", kListOk, &SigSetting::OKButton_Click);
    CancelButton = button("CancelButton", kListCancel, &SigSetting::CancelButton_Click);
    Senior = button("Senior", kListSenior, &SigSetting::Senior_Click);
    Help = button("Help", kListHelp, &SigSetting::Help_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Senior);
    buttons->addWidget(Help);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    showSlots();
}

// The controls follow the list: a slot's type list is usable while it is enabled, its option
// buttons while it is an enabled MDC-1200 or DTMF slot.
void SigSetting::showSlots() {
    // Signals are blocked so that setting the controls from list_ runs none of the connected
    // handlers.
    for (int i = 0; i < kSignallingSlots; ++i) {
        const SignallingSlot& s = list_.slot(i);
        const QSignalBlocker b1(SigEnabled[i]), b2(SigType[i]), b3(Pre[i]), b4(Post[i]);
        SigEnabled[i]->setChecked(s.enabled);
        SigType[i]->setCurrentIndex(ListTypeIndex(s.type));
        SigType[i]->setEnabled(list_.typeEnabled(i));
        if (s.tone == PromptTone::Unset) {
            // Neither button is selected until a record or the user picks one.
            Pre[i]->setAutoExclusive(false);
            Post[i]->setAutoExclusive(false);
            Pre[i]->setChecked(false);
            Post[i]->setChecked(false);
            Pre[i]->setAutoExclusive(true);
            Post[i]->setAutoExclusive(true);
        } else {
            (s.tone == PromptTone::Before ? Pre[i] : Post[i])->setChecked(true);
        }
        Pre[i]->setEnabled(list_.toneEnabled(i));
        Post[i]->setEnabled(list_.toneEnabled(i));
    }
}

void SigSetting::SigEnabled_Click(int i) {
    // A refusal with empty error text is silent. Only a refusal with text shows a warning.
    const Result<void> enabled = list_.setEnabled(i, SigEnabled[i]->isChecked(), lang_);
    if (!enabled && !enabled.error().empty())
        prompter_.message(this, ErrorText(enabled), PromptIcon::Warning);
    showSlots(); // a refused click puts the box back
}

void SigSetting::SigType_Click(int i) {
    const int index = SigType[i]->currentIndex();
    // An index outside kListTypes leaves the slot's type as it was.
    if (index >= 0 && index < static_cast<int>(kListTypes.size())) list_.setType(i, kListTypes[index]);
    showSlots();
}

void SigSetting::storeBlock() {
    // Nothing chosen differently: the section keeps its head, its count and its checksum as they were.
    if (!list_.changed()) return;
    const SignallingBlock block = list_.build();
    // If the hex cannot be read back, the section becomes empty bytes.
    sections_.signalling = HexToBytes(block.section).value_or(Bytes{});
    sections_.signallingCount = block.count;
}

void SigSetting::OKButton_Click() {
    storeBlock();
    close();
}

void SigSetting::Senior_Click() {
    // Copied before storeBlock writes the list's choice, so a cancel in the editor goes back past
    // that choice too.
    const Bytes before = sections_.signalling;
    const int beforeCount = sections_.signallingCount;
    storeBlock();
    // The editor takes the list's parent, because the list deletes itself when it closes right
    // after.
    auto* editor = new SigSetting2(sections_, parentWidget(), lang_);
    editor->restoreOnCancel(before, beforeCount);
    ShowOnScreen(editor, this);
    emit detailEditorOpened(editor);
    handedOver_ = true; // the editor's closing records the one step of the whole visit
    close();
}

void SigSetting::CancelButton_Click() { close(); }

// Shows the help text in an information box from the prompter.
void SigSetting::Help_Click() { prompter_.message(this, U(kListHelpText, lang_), PromptIcon::Information); }

} // namespace zr
