/*
 * Builds and runs the radio-wide settings page. The constructor creates every control, lays them
 * out, ties each trim list to its scroll bar, hooks the serial box's keys and application-wide
 * focus changes, then sets the Chinese captions. showDecoded copies a decode into the controls,
 * and settings() reads them back for the encoder; InitAdjustments and clearForNew give the
 * start-up and new-image values. The serial box is filtered per key and normalised when Edit is
 * clicked or the box is left. Arming stores the number as hex in serialNoHex_. An all-zero number
 * needs a yes, remembered in confirmedSerial_ while the box stays ticked.
 */
#include "settings/settings_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>

#include "settings/serial_number.h"
#include "settings/settings_lists.h"
#include "ui/captions.h"
#include "ui/controls.h"
#include "ui/sized_combo_box.h"
#include "ui/look.h"
#include "ui/prompter.h"

namespace zr {

namespace {

using SerialEdit = KeyHooked<QLineEdit>;

// Turns UTF-8 std::string text into QString.
QString Qs(const std::string& s) { return QString::fromStdString(s); }

// Short lists fit their entries in either language; the long number lists are sized by a length
// instead, sparing the measuring of hundreds of entries at start-up.
QComboBox* PickList(const char* name, QWidget* parent, int longestEntry = 0) {
    auto* c = new SizedComboBox(parent);
    c->setObjectName(name);
    // Only a positive length switches to character-count sizing; otherwise the SizedComboBox keeps
    // its own fit.
    if (longestEntry > 0) c->setFit(SizedComboBox::Fit::Characters, longestEntry);
    return c;
}

// Long lists sit in a plain string model: far lighter than one standard item per entry.
void FillNumbers(QComboBox* c, int maximum, const QString& first = {}) {
    QStringList items;
    // In number lists the index equals the value, which SetIndex callers, settings() and pairTrim
    // rely on. Only a non-empty first replaces the text of entry 0, as TOT's off text does.
    for (int v = 0; v <= maximum; ++v) items << (v == 0 && !first.isEmpty() ? first : QString::number(v));
    // The model is parented to the list, so it is freed with it.
    c->setModel(new QStringListModel(items, c));
}

QScrollBar* TrimScroll(const TrimSpec& trim, QWidget* parent) {
    auto* s = new QScrollBar(Qt::Horizontal, parent);
    s->setObjectName(trim.scroll);
    // The same range as the list, so every position of the bar has a matching list entry.
    s->setRange(0, trim.maximum);
    s->setSingleStep(1);
    s->setPageStep(trim.largeChange);
    s->setMinimumWidth(140);
    return s;
}

QComboBox* TrimCombo(const TrimSpec& trim, QWidget* parent) {
    // Three characters fit the widest maximum, 245.
    QComboBox* c = PickList(trim.combo, parent, 3);
    FillNumbers(c, trim.maximum);
    return c;
}

// A list index a list cannot show leaves the list as it was.
void SetIndex(QComboBox* c, int index) {
    // Example: SetIndex(PLDev, 3) on a three-entry list, or any negative index, changes nothing.
    if (index >= 0 && index < c->count()) c->setCurrentIndex(index);
}

QLabel* Label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

SettingsPanel::SettingsPanel(Prompter& prompter, QWidget* parent) : QWidget(parent), prompter_(prompter) {
    // Identity and per-radio choices.
    Serial = Label(this, "Serial");
    SerialNO = Label(this, "SerialNO");
    VersionLabel = Label(this, "VersionLabel");
    Version = Label(this, "Version");
    SaveLabel = Label(this, "SaveLabel");
    VoxLabel = Label(this, "VoxLabel");
    const QFontMetrics fm(font());
    for (QLabel* shown : {SerialNO, Version}) {
        shown->setFrameShape(QFrame::StyledPanel);
        shown->setFrameShadow(QFrame::Sunken);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Sized to a sample ten-character serial plus room for the sunken frame.
    SerialNO->setMinimumWidth(fm.horizontalAdvance("ZR18000001") + 16);
    Version->setMinimumWidth(fm.horizontalAdvance("00.00") + 24);
    PowerSave = PickList("PowerSave", this);
    VOX = PickList("VOX", this);

    // Power.
    PowerFrame = new QGroupBox(this);
    PowerFrame->setObjectName("PowerFrame");
    auto* powerLayout = new QGridLayout(PowerFrame);
    for (int k = 0; k < 3; ++k) {
        const TrimSpec& trim = kTrims[size_t(k)];
        PowerLabel[size_t(k)] = Label(PowerFrame, k == 0 ? "PowerLabel0" : k == 1 ? "PowerLabel1" : "PowerLabel2");
        Power[size_t(k)] = TrimCombo(trim, PowerFrame);
        PowerHScroll[size_t(k)] = TrimScroll(trim, PowerFrame);
        // This runs before pairTrim connects the pair, so the lists do not follow yet;
        // InitAdjustments later copies these bar values into the lists.
        PowerHScroll[size_t(k)]->setValue(kDesignedPowerTrims[size_t(k)]);
        powerLayout->addWidget(PowerLabel[size_t(k)], k, 0);
        powerLayout->addWidget(Power[size_t(k)], k, 1);
        powerLayout->addWidget(PowerHScroll[size_t(k)], k, 2);
    }
    powerLayout->setColumnStretch(2, 1);

    // Squelch.
    SquelchFrame = new QGroupBox(this);
    SquelchFrame->setObjectName("SquelchFrame");
    auto* squelchLayout = new QGridLayout(SquelchFrame);
    SquelchLabel = Label(SquelchFrame, "SquelchLabel");
    SquelchCombo = TrimCombo(TrimOf(Trim::Squelch), SquelchFrame);
    SquelchHScroll = TrimScroll(TrimOf(Trim::Squelch), SquelchFrame);
    squelchLayout->addWidget(SquelchLabel, 0, 0);
    squelchLayout->addWidget(SquelchCombo, 0, 1);
    squelchLayout->addWidget(SquelchHScroll, 0, 2);
    squelchLayout->setColumnStretch(2, 1);

    // Other settings and the serial-number editor.
    OtherFrame = new QGroupBox(this);
    OtherFrame->setObjectName("OtherFrame");
    auto* otherLayout = new QGridLayout(OtherFrame);
    TOTLabel = Label(OtherFrame, "TOTLabel");
    TOT = PickList("TOT", OtherFrame, 7);
    // Entry 0 starts in Chinese; applyCaptions rewrites only that entry per language.
    FillNumbers(TOT, kTotMaxSeconds, Qs(TotOffText(Language::Chinese)));
    // Caps the drop-down of this 256-entry list at 16 visible rows.
    TOT->setMaxVisibleItems(16);
    TonesLabel = Label(OtherFrame, "TonesLabel");
    Tones = PickList("Tones", OtherFrame);
    LightsLabel = Label(OtherFrame, "LightsLabel");
    Lights = PickList("Lights", OtherFrame);
    LowBatLabel = Label(OtherFrame, "LowBatLabel");
    LowBat = PickList("LowBat", OtherFrame);
    auto* serialEdit = new SerialEdit(OtherFrame);
    // The concrete SerialEdit pointer is kept for the onKey hook below, since SerialNOText is only
    // a QLineEdit.
    SerialNOText = serialEdit;
    SerialNOText->setObjectName("SerialNOText");
    SerialNOText->setMinimumWidth(QFontMetrics(font()).horizontalAdvance("ZR18000001") + 16);
    ModifyCheck = new QCheckBox(OtherFrame);
    ModifyCheck->setObjectName("ModifyCheck");
    int row = 0;
    for (auto [label, box] : {std::pair{TOTLabel, TOT}, std::pair{TonesLabel, Tones}, std::pair{LightsLabel, Lights},
                              std::pair{LowBatLabel, LowBat}}) {
        otherLayout->addWidget(label, row, 0);
        otherLayout->addWidget(box, row, 1);
        ++row;
    }
    otherLayout->addWidget(SerialNOText, row, 0);
    otherLayout->addWidget(ModifyCheck, row, 1);
    otherLayout->setColumnStretch(2, 1);
    // A stretch row below the serial row keeps the frame's rows packed at the top.
    otherLayout->setRowStretch(row + 1, 1);
    // Shown only once serial-number editing has been unlocked.
    SerialNOText->hide();
    ModifyCheck->hide();

    // System adjustment.
    AdjustmentFrame = new QGroupBox(this);
    AdjustmentFrame->setObjectName("AdjustmentFrame");
    auto* adjLayout = new QGridLayout(AdjustmentFrame);
    SysDevLabel = Label(AdjustmentFrame, "SysDevLabel");
    SysDev = PickList("SysDev", AdjustmentFrame);
    // Filled before SysDev is connected, so this does not fill PLDev; PLDev stays empty until
    // SysDev's index first changes.
    SetListTexts(SysDev, SysDevEntries());
    PLDevLabel = Label(AdjustmentFrame, "PLDevLabel");
    PLDev = PickList("PLDev", AdjustmentFrame);
    MicGainLabel = Label(AdjustmentFrame, "MicGainLabel");
    MicGain = PickList("MicGain", AdjustmentFrame);
    SetListTexts(MicGain, MicGainEntries());
    VoLLabel = Label(AdjustmentFrame, "VoLLabel");
    MaxVol = TrimCombo(TrimOf(Trim::MaxVolume), AdjustmentFrame);
    MaxVolHScroll = TrimScroll(TrimOf(Trim::MaxVolume), AdjustmentFrame);
    DevAdjLabel = Label(AdjustmentFrame, "DevAdjLabel");
    DevAdj = TrimCombo(TrimOf(Trim::DevAdj), AdjustmentFrame);
    DevAdjHScroll = TrimScroll(TrimOf(Trim::DevAdj), AdjustmentFrame);
    OscillatorLabel = Label(AdjustmentFrame, "OscillatorLabel");
    Oscillator = TrimCombo(TrimOf(Trim::Oscillator), AdjustmentFrame);
    OscHScroll = TrimScroll(TrimOf(Trim::Oscillator), AdjustmentFrame);
    Notice2 = Label(AdjustmentFrame, "Notice2");
    Notice2->setWordWrap(true);
    SetWarningColour(Notice2);
    auto* choices = new QHBoxLayout;
    for (auto [label, box] : {std::pair{SysDevLabel, SysDev}, std::pair{PLDevLabel, PLDev},
                              std::pair{MicGainLabel, MicGain}}) {
        choices->addWidget(label);
        choices->addWidget(box);
        choices->addSpacing(12);
    }
    choices->addStretch(1);
    adjLayout->addLayout(choices, 0, 0, 1, 3);
    row = 1;
    for (auto [label, box, scroll] : {std::tuple{VoLLabel, MaxVol, MaxVolHScroll},
                                      std::tuple{DevAdjLabel, DevAdj, DevAdjHScroll},
                                      std::tuple{OscillatorLabel, Oscillator, OscHScroll}}) {
        adjLayout->addWidget(label, row, 0);
        adjLayout->addWidget(box, row, 1);
        adjLayout->addWidget(scroll, row, 2);
        ++row;
    }
    adjLayout->addWidget(Notice2, row, 0, 1, 3);
    adjLayout->setColumnStretch(2, 1);

    // Page layout: identity row, then power and squelch beside the other settings, then adjustment.
    auto* identity = new QHBoxLayout;
    // The explicit pair<QWidget*, QWidget*> gives labels and lists one element type, which the
    // braced list needs.
    for (auto [label, field] : {std::pair<QWidget*, QWidget*>{Serial, SerialNO}, {VersionLabel, Version},
                                {SaveLabel, PowerSave}, {VoxLabel, VOX}}) {
        identity->addWidget(label);
        identity->addWidget(field);
        identity->addSpacing(16);
    }
    identity->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(PowerFrame);
    left->addWidget(SquelchFrame);
    left->addStretch(1);
    auto* middle = new QHBoxLayout;
    // The power and squelch column takes three parts of the width to the other frame's two.
    middle->addLayout(left, 3);
    middle->addWidget(OtherFrame, 2);
    auto* page = new QVBoxLayout(this);
    page->addLayout(identity);
    page->addLayout(middle);
    page->addWidget(AdjustmentFrame);
    page->addStretch(1);

    // Trim pairs.
    for (int k = 0; k < 3; ++k) pairTrim(Power[size_t(k)], PowerHScroll[size_t(k)]);
    pairTrim(SquelchCombo, SquelchHScroll);
    pairTrim(MaxVol, MaxVolHScroll);
    pairTrim(DevAdj, DevAdjHScroll);
    pairTrim(Oscillator, OscHScroll);

    // currentIndexChanged also fires for changes made in code, so SetIndex(SysDev, ...) in
    // showDecoded and InitAdjustments refills PLDev too.
    connect(SysDev, &QComboBox::currentIndexChanged, this, &SettingsPanel::SysDev_Click);
    // clicked fires only for the user, not for setChecked in disarmSerial, so disarming does not
    // run ModifyCheck_Click again.
    connect(ModifyCheck, &QCheckBox::clicked, this, &SettingsPanel::ModifyCheck_Click);
    // A confirmation holds while the box stays ticked (a write unticks it).
    connect(ModifyCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) confirmedSerial_.clear();
    });
    // Key handling follows FilterSerialKey: false lets the box handle the key, true swallows it.
    serialEdit->onKey = [this](QKeyEvent* e) { return SerialNOText_KeyPress(e); };
    // The context object this drops the connection when the panel is destroyed.
    connect(qApp, &QApplication::focusChanged, this, &SettingsPanel::onFocusChanged);

    // Matches the Chinese default of lang_.
    applyCaptions(Language::Chinese);
}

// Picking a value moves the scroll bar; moving the scroll bar (dragging included) shows its value in
// the list and gives the list the focus when it can take it.
void SettingsPanel::pairTrim(QComboBox* combo, QScrollBar* scroll) {
    connect(combo, &QComboBox::currentIndexChanged, scroll, [combo, scroll](int index) {
        // Index -1 comes when a list is emptied and leaves the bar alone. For other indexes the
        // item text is the value.
        if (index >= 0) scroll->setValue(combo->itemText(index).toInt());
    });
    connect(scroll, &QScrollBar::valueChanged, combo, [combo](int value) {
        // QComboBox and QScrollBar emit only on a real change, so the echo of this back to the bar
        // ends the round trip.
        combo->setCurrentIndex(combo->findText(QString::number(value)));
        if (combo->isVisible() && combo->isEnabled()) combo->setFocus(Qt::OtherFocusReason);
    });
}

void SettingsPanel::applyCaptions(Language lang) {
    lang_ = lang;
    auto set = [lang](QWidget* w, CaptionId id) {
        const QString text = Qs(Caption(id, lang));
        // Labels, group boxes and check boxes get the text; any other widget is left as it was.
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
        else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setText(text);
    };
    set(Serial, CaptionId::Serial);
    set(ModifyCheck, CaptionId::ModifyCheck);
    set(VersionLabel, CaptionId::VersionLabel);
    set(SaveLabel, CaptionId::SaveLabel);
    set(VoxLabel, CaptionId::VoxLabel);
    SetListTexts(PowerSave, ListCaptions(ListId::PowerSave, lang));
    PowerSave->setToolTip(kPowerSaveTip.in(lang));
    VOX->setToolTip(kVoxTip.in(lang));
    SetListTexts(VOX, ListCaptions(ListId::Vox, lang));
    set(PowerFrame, CaptionId::PowerFrame);
    set(PowerLabel[0], CaptionId::PowerLabel0);
    set(PowerLabel[1], CaptionId::PowerLabel1);
    set(PowerLabel[2], CaptionId::PowerLabel2);
    set(SquelchFrame, CaptionId::SquelchFrame);
    set(SquelchLabel, CaptionId::SquelchLabel);
    set(OtherFrame, CaptionId::OtherFrame);
    set(TOTLabel, CaptionId::TOTLabel);
    set(TonesLabel, CaptionId::TonesLabel);
    set(LightsLabel, CaptionId::LightsLabel);
    set(LowBatLabel, CaptionId::LowBatLabel);
    // Only entry 0 depends on the language; the numbers stay the same.
    TOT->setItemText(0, Qs(TotOffText(lang)));
    for (QComboBox* c : {Tones, Lights, LowBat}) SetListTexts(c, ListCaptions(ListId::EnableDisable, lang));
    set(AdjustmentFrame, CaptionId::AdjustmentFrame);
    set(SysDevLabel, CaptionId::SysDevLabel);
    set(PLDevLabel, CaptionId::PLDevLabel);
    set(MicGainLabel, CaptionId::MicGainLabel);
    set(VoLLabel, CaptionId::VoLLabel);
    set(DevAdjLabel, CaptionId::DevAdjLabel);
    set(OscillatorLabel, CaptionId::OscillatorLabel);
    set(Notice2, CaptionId::Notice2);
}

void SettingsPanel::InitAdjustments() {
    // Bar value used as list index, equal for number lists: at start-up that gives 30, 60 and 90.
    for (int k = 0; k < 3; ++k) SetIndex(Power[size_t(k)], PowerHScroll[size_t(k)]->value());
    const StartAdjustments& s = kStartAdjustments;
    SetIndex(SquelchCombo, s.squelch);
    SetIndex(MaxVol, s.maxVol);
    SetIndex(MicGain, s.micGain);
    // SysDev must come before PLDev because a SysDev change refills PLDev and resets it to entry
    // 0. Example: SysDev going from 0 to 1 fills 500, 750 and 1000, then PLDev index 1 gives 750.
    SetIndex(SysDev, s.sysDev);
    SetIndex(PLDev, s.plDev);
    SetIndex(DevAdj, s.devAdj);
    SetIndex(Oscillator, s.oscillator);
}

void SettingsPanel::showDecoded(const DecodedRadio& d) {
    SerialNO->setText(Qs(d.serial));
    Version->setText(Qs(d.version));
    // The editor starts from the radio's own serial number.
    SerialNOText->setText(SerialNO->text());
    const RadioSettings& s = d.settings;
    SetIndex(DevAdj, s.devAdj);
    SetIndex(Oscillator, s.oscillator);
    SetIndex(SysDev, s.sysDev);
    // When the CTCSS deviation is unknown, PLDev keeps what it held, which is entry 0 if SysDev
    // just changed.
    if (d.plDevKnown) SetIndex(PLDev, s.plDev);
    SetIndex(MicGain, s.micGain);
    SetIndex(MaxVol, s.maxVol);
    // setValue clamps to the bar's range, so a power above 127 shows as 127 in both controls,
    // while the SetIndex below ignores it.
    for (int k = 0; k < 3; ++k) PowerHScroll[size_t(k)]->setValue(s.power[size_t(k)]);
    for (int k = 0; k < 3; ++k) SetIndex(Power[size_t(k)], s.power[size_t(k)]);
    SquelchHScroll->setValue(s.squelch);
    SetIndex(SquelchCombo, s.squelch);
    SetIndex(TOT, s.tot);
    // Entry 0 means on: true becomes 0 and false becomes 1, reversed again in settings().
    SetIndex(Tones, s.tones ? 0 : 1);
    SetIndex(Lights, s.lights ? 0 : 1);
    SetIndex(LowBat, s.lowBattery ? 0 : 1);
    // Only a decoded channel 1 supplies VOX and power save; otherwise they keep their values.
    if (d.channelOneKnown) {
        SetIndex(VOX, s.vox);
        SetIndex(PowerSave, s.powerSave);
    }
}

RadioSettings SettingsPanel::settings() const {
    RadioSettings s;
    s.devAdj = DevAdj->currentIndex();
    s.oscillator = Oscillator->currentIndex();
    s.sysDev = SysDev->currentIndex();
    s.plDev = PLDev->currentIndex();
    s.micGain = MicGain->currentIndex();
    s.maxVol = MaxVol->currentIndex();
    // Power and squelch are read from the list text, the other trims from the index; both give the
    // same number for these lists.
    for (int k = 0; k < 3; ++k) s.power[size_t(k)] = Power[size_t(k)]->currentText().toInt();
    s.squelch = SquelchCombo->currentText().toInt();
    // An empty selection (-1) is written as 0, as VOX and power save are below.
    s.tot = TOT->currentIndex() < 0 ? 0 : TOT->currentIndex();
    s.tones = Tones->currentIndex() == 0;
    s.lights = Lights->currentIndex() == 0;
    s.lowBattery = LowBat->currentIndex() == 0;
    s.vox = VOX->currentIndex() < 0 ? 0 : VOX->currentIndex();
    s.powerSave = PowerSave->currentIndex() < 0 ? 0 : PowerSave->currentIndex();
    return s;
}

void SettingsPanel::clearForNew() {
    SetIndex(PowerSave, 0);
    SetIndex(VOX, 0);
    Version->clear();
    SerialNO->clear();
    SerialNOText->clear();
}

void SettingsPanel::SysDev_Click() {
    // clear() empties PLDev and addItem selects the first entry. Example: SysDev 0 offers 250, 375
    // and 500.
    PLDev->clear();
    for (const auto& t : PlDevEntries(SysDev->currentIndex())) PLDev->addItem(Qs(t));
    PLDev->setCurrentIndex(0);
}

void SettingsPanel::ModifyCheck_Click() {
    const std::string typed = SerialNOText->text().toStdString();
    const SerialArming arming = ArmingOf(typed);
    // An empty box stays empty (padded it would show a number nobody typed), and arms nothing.
    if (arming == SerialArming::Empty) {
        // The normalised text is never shown for an empty box, ticked or not.
        SerialNOText->clear();
        if (!ModifyCheck->isChecked()) return;
        // Unticks the box and drops any stored hex, so a later write carries no serial number.
        disarmSerial();
        prompter_.message(this, Qs(EmptySerialText(lang_)), PromptIcon::Warning);
        return;
    }
    const std::string s = NormaliseSerial(typed);
    // The box shows the normalised number even when it is not ticked; only arming below needs the
    // tick.
    SerialNOText->setText(Qs(s));
    // The box pads and closes up what was typed ("ZR18-77" is ZR18770000): say so, as the grid does.
    if (s != typed) emit statusMessage(Qs(SerialBecameText(typed, s, lang_)));
    if (!ModifyCheck->isChecked()) return;
    // All zeros go into a radio only when the user has said yes to that very number, whatever the order
    // of clearing the box, leaving it and ticking.
    if (arming == SerialArming::Confirm && confirmedSerial_ != Qs(s)) {
        // Saying no unticks the box and clears the hex, so nothing is armed.
        if (!prompter_.cautiousQuestion(this, Qs(ConfirmSerialQuestion(s, lang_)), PromptIcon::Warning)) {
            disarmSerial();
            return;
        }
        // Remembered so that leaving the box again with the same zeros does not ask twice;
        // unticking clears it.
        confirmedSerial_ = Qs(s);
    }
    // Ten characters give 20 hex digits, for example ZR18770000 becomes 5A523138373730303030.
    serialNoHex_ = Qs(StrToHex(s));
}

void SettingsPanel::disarmSerial() {
    // setChecked emits toggled, which clears confirmedSerial_, but not clicked.
    ModifyCheck->setChecked(false);
    serialNoHex_.clear();
}

bool SettingsPanel::SerialNOText_KeyPress(QKeyEvent* e) {
    const char32_t c = TypedChar(e);
    if (c == 0) return false; // cursor keys and shortcuts type nothing
    // Both sizes count QString code units.
    const SerialKey k = FilterSerialKey(int(SerialNOText->text().size()), int(SerialNOText->selectedText().size()), c);
    switch (k.action) {
    case SerialKeyAction::Pass: return false;
    case SerialKeyAction::Discard: return true;
    case SerialKeyAction::TooLong:
        prompter_.message(this, kSerialTooLongText.in(lang_), PromptIcon::Warning);
        return true;
    case SerialKeyAction::Insert:
        // A character that is already acceptable is left for the box to insert itself.
        if (k.character == c) return false;
        {
            // A lower-case letter is swallowed and replaced by a key event carrying its upper-case
            // text, with Shift added to the modifiers, passed to the box through passKey.
            QKeyEvent raised(QEvent::KeyPress, e->key(), e->modifiers() | Qt::ShiftModifier,
                             QString::fromUcs4(&k.character, 1));
            static_cast<SerialEdit*>(SerialNOText)->passKey(&raised);
        }
        return true;
    }
    return false;
}

// Leaving the serial-number box normalises it (and arms it when the box is ticked).
void SettingsPanel::onFocusChanged(QWidget* old, QWidget* now) {
    // A message box taking the focus is not leaving the box.
    if (old == SerialNOText && now && now->window() == SerialNOText->window()) SerialNOText_Validate();
}

} // namespace zr
