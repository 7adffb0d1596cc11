/*
 * Edits the whole signalling block one slot at a time. The constructor builds one control per
 * field spec through makeControl and lays them into five type frames stacked in one
 * QStackedWidget, then ShowCurrentSlot copies detail_'s values into them. Every user edit goes
 * through fieldEdited into detail_, which then sets which controls are usable; paging calls
 * detail_.back or next, which store the shown slot before loading the other. OK writes
 * detail_.accept()'s block and count into sections_. Closing any other way runs settle, which puts
 * back the section given to restoreOnCancel.
 */
#include "signalling/sig_setting2_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "image/sections.h"
#include "ui/bilingual_text.h"

#include "image/hex.h"

namespace zr {

namespace {

QString Qs(const std::string& s) { return QString::fromStdString(s); }

using F = SigField;

// Lays out one type frame as rows of caption | control | limit note, in one or two column groups.
class FrameGrid {
public:
    // Group g uses columns 4g (caption), 4g+1 (control) and 4g+2 (note), so group 0 takes columns
    // 0-2 and group 1 takes columns 4-6. Column 3 stays empty as the gap between them.
    FrameGrid(QWidget* frame, const std::array<QWidget*, kSigFieldCount>& controls, Language lang)
        : grid_(new QGridLayout(frame)), controls_(controls), lang_(lang) {
        grid_->setColumnMinimumWidth(3, 24); // gap between the column groups
        // The last note column takes all spare width, so both groups stay packed to the left.
        grid_->setColumnStretch(6, 1);
    }
    QGridLayout* grid() const { return grid_; }

    // A list or text box with its caption label (and note), or a check box spanning caption and control.
    void add(F field, int row, int group, const Bilingual* note = nullptr) {
        const FieldSpec& s = FieldSpecOf(field);
        QWidget* c = controls_[static_cast<int>(field)];
        const int col = group * 4;
        // A check box carries its own caption, given in makeControl, so it spans the caption and
        // control columns.
        if (s.kind == FieldKind::Flag) {
            grid_->addWidget(c, row, col, 1, 2);
            return;
        }
        grid_->addWidget(new QLabel(QString::fromUtf8(FieldCaption(s.id, lang_))), row, col, Qt::AlignRight);
        grid_->addWidget(c, row, col + 1);
        if (note) grid_->addWidget(new QLabel(QString::fromUtf8(note->in(lang_))), row, col + 2);
    }
    // Puts a widget that has no field of its own, such as the paired identifier boxes or the
    // format list, in a group's control column.
    void addWidget(QWidget* w, int row, int group, int span = 1) { grid_->addWidget(w, row, group * 4 + 1, 1, span); }

private:
    QGridLayout* grid_;
    // Refers to the window's array, so a FrameGrid is only used inside the constructor's blocks
    // while the window is being built.
    const std::array<QWidget*, kSigFieldCount>& controls_;
    Language lang_;
};

constexpr Bilingual kMdcIdNote{"（限制：4位数，0-9与A-D）", "(4 characters: 0-9, A-D)"};
constexpr Bilingual kMdcGroupNote{"（限制：3位数，0-9与A-E）", "(3 characters: 0-9, A-E)"};
constexpr Bilingual kQciiIdNote{"（限制：4位数，0-9与A-E）", "(4 characters: 0-9, A-E)"};
constexpr Bilingual kDtmfNote{"（限制：8位，*#与0-9与A-B）", "(8 characters: *, #, 0-9, A, B)"};
constexpr Bilingual kQciiFormatEntry{"A-B/长B", "A-B/Long B"};
constexpr Bilingual kQciiFormatCaption{"呼叫格式：", "Call Format:"};
constexpr Bilingual kToneFrameCaption{"发射提示音", "Transmit Prompt Tone"};
constexpr Bilingual kTypeCaption{"信令类型：", "Signalling Type:"};
constexpr Bilingual kBack{"上一个", "Previous"};
constexpr Bilingual kNext{"下一个", "Next"};
constexpr Bilingual kYesOK{"确定修改", "OK"};
constexpr Bilingual kCancel{"取消退出", "Cancel"};


} // namespace

SigSetting2::SigSetting2(Sections& sections, QWidget* parent, Language lang)
    : QWidget(parent, Qt::Window), sections_(sections), lang_(lang), detail_(BytesToHex(sections.signalling)) {
    setObjectName("SigSetting2");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U(kDetailCaption, lang));

    // The casts below rely on makeControl's mapping: Flag gives a QCheckBox, Choice, PttId,
    // Seconds and Milliseconds give a QComboBox, and Identifier and DtmfCode give a QLineEdit. If
    // a field changes kind, its cast here must change with it.
    for (const FieldSpec& field : AllFieldSpecs()) controls_[static_cast<int>(field.id)] = makeControl(field);
    auto combo = [this](F f) { return static_cast<QComboBox*>(control(f)); };
    auto check = [this](F f) { return static_cast<QCheckBox*>(control(f)); };
    auto edit = [this](F f) { return static_cast<QLineEdit*>(control(f)); };
    MdcACK = combo(F::MdcACK), MdcDOS = combo(F::MdcDOS), MdcPreTime = combo(F::MdcPreTime);
    MDCPTTID = combo(F::MDCPTTID), MdcConverReset = combo(F::MdcConverReset);
    MdcToneReset = combo(F::MdcToneReset), MdcCallType = combo(F::MdcCallType);
    MdcSideTone = check(F::MdcSideTone), MdcShort = check(F::MdcShort), MdcDPL = check(F::MdcDPL);
    MdcSQ = check(F::MdcSQ);
    MdcID = edit(F::MdcID), MdcGroupID = edit(F::MdcGroupID);
    QciiLED = check(F::QciiLED), QciiDPL = check(F::QciiDPL), QciiSQ = check(F::QciiSQ);
    QciiConverReset = combo(F::QciiConverReset), QciiToneReset = combo(F::QciiToneReset);
    QciiCallType = combo(F::QciiCallType);
    QciiID1 = edit(F::QciiID1), QciiID2 = edit(F::QciiID2);
    DtmfPreTime = combo(F::DtmfPreTime), DtmfPTTID = combo(F::DtmfPTTID);
    DtmfDurTime = combo(F::DtmfDurTime), DtmfIntTime = combo(F::DtmfIntTime);
    DtmfSideTone = check(F::DtmfSideTone), DtmfShort = check(F::DtmfShort);
    DtmfID = edit(F::DtmfID);
    PhonePreTime = combo(F::PhonePreTime), PhoneDurTime = combo(F::PhoneDurTime);
    PhoneIntTime = combo(F::PhoneIntTime), PhoneHoldTime = combo(F::PhoneHoldTime);
    PhoneSideTone = check(F::PhoneSideTone), PhoneShort = check(F::PhoneShort), PhoneOver = check(F::PhoneOver);
    PhoneAccCode = edit(F::PhoneAccCode), PhoneDeAccCode = edit(F::PhoneDeAccCode);

    // Has one entry and no connection, so nothing chosen here reaches detail_.
    QciiFormat = new QComboBox(this);
    QciiFormat->setObjectName("QciiFormat");
    QciiFormat->addItem(U(kQciiFormatEntry, lang));

    // The frames, one per type, stacked in one place.
    auto frame = [this](const char* name, const QString& title) {
        auto* f = new QGroupBox(title, this);
        f->setObjectName(name);
        return f;
    };
    // No grid is built for this frame. It stays empty and is what the Off type shows.
    VoidFrame = frame("VoidFrame", QString::fromUtf8(DetailTypeText(zr::SignallingType::Off, lang)));
    MDC1200Frame = frame("MDC1200Frame", "MDC-1200");
    QCIIFrame = frame("QCIIFrame", "QCII");
    DTMFFrame = frame("DTMFFrame", "DTMF");
    PhoneFrame = frame("PhoneFrame", "DTMF/PHONE");

    {
        FrameGrid g(MDC1200Frame, controls_, lang);
        g.add(F::MdcID, 0, 0, &kMdcIdNote);
        g.add(F::MdcGroupID, 1, 0, &kMdcGroupNote);
        g.add(F::MdcCallType, 2, 0);
        g.add(F::MdcConverReset, 3, 0);
        g.add(F::MdcToneReset, 4, 0);
        g.add(F::MDCPTTID, 5, 0);
        g.add(F::MdcACK, 0, 1);
        g.add(F::MdcDOS, 1, 1);
        g.add(F::MdcPreTime, 2, 1);
        g.add(F::MdcSideTone, 3, 1);
        g.add(F::MdcShort, 4, 1);
        g.add(F::MdcDPL, 5, 1);
        g.add(F::MdcSQ, 6, 1);
        // The stretch row below the last control keeps the rows packed at the top of the frame.
        g.grid()->setRowStretch(7, 1);
    }
    {
        FrameGrid g(QCIIFrame, controls_, lang);
        // The two identifiers share the caption "主ID：".
        g.grid()->addWidget(new QLabel(QString::fromUtf8(FieldCaption(F::QciiID1, lang))), 0, 0, Qt::AlignRight);
        g.grid()->addWidget(new QLabel(U(kQciiIdNote, lang)), 0, 2);
        auto* ids = new QWidget(QCIIFrame);
        auto* idRow = new QHBoxLayout(ids);
        // No margins, so the paired boxes line up with the single controls below them.
        idRow->setContentsMargins(0, 0, 0, 0);
        idRow->addWidget(QciiID1);
        idRow->addWidget(QciiID2);
        g.addWidget(ids, 0, 0);
        g.grid()->addWidget(new QLabel(U(kQciiFormatCaption, lang)), 1, 0, Qt::AlignRight);
        g.addWidget(QciiFormat, 1, 0);
        g.add(F::QciiCallType, 2, 0);
        g.add(F::QciiConverReset, 3, 0);
        g.add(F::QciiToneReset, 4, 0);
        g.add(F::QciiLED, 0, 1);
        g.add(F::QciiDPL, 1, 1);
        g.add(F::QciiSQ, 2, 1);
        g.grid()->setRowStretch(5, 1);
    }
    // DTMF and DTMF/PHONE gather their prompt tone settings in a frame "发射提示音".
    auto toneFrame = [lang](QWidget* parent, std::initializer_list<QWidget*> checks, QComboBox* pttId) {
        auto* box = new QGroupBox(U(kToneFrameCaption, lang), parent);
        auto* l = new QGridLayout(box);
        int row = 0;
        if (pttId) {
            l->addWidget(new QLabel(QString::fromUtf8(FieldCaption(F::DtmfPTTID, lang))), row, 0, Qt::AlignRight);
            l->addWidget(pttId, row++, 1);
        }
        for (QWidget* c : checks) l->addWidget(c, row++, 0, 1, 2);
        l->setRowStretch(row, 1);
        return box;
    };
    {
        FrameGrid g(DTMFFrame, controls_, lang);
        g.add(F::DtmfID, 0, 0, &kDtmfNote);
        g.add(F::DtmfPreTime, 1, 0);
        g.add(F::DtmfDurTime, 2, 0);
        g.add(F::DtmfIntTime, 3, 0);
        // Column 4 with a span of 2 is group 1's caption and control columns. The frame spans rows
        // 0-4, next to the four group 0 rows.
        g.grid()->addWidget(toneFrame(DTMFFrame, {DtmfSideTone, DtmfShort}, DtmfPTTID), 0, 4, 5, 2);
        g.grid()->setRowStretch(4, 1);
    }
    {
        FrameGrid g(PhoneFrame, controls_, lang);
        g.add(F::PhoneAccCode, 0, 0, &kDtmfNote);
        g.add(F::PhoneDeAccCode, 1, 0, &kDtmfNote);
        g.add(F::PhonePreTime, 2, 0);
        g.add(F::PhoneDurTime, 3, 0);
        g.add(F::PhoneIntTime, 4, 0);
        g.add(F::PhoneHoldTime, 5, 0);
        g.grid()->addWidget(toneFrame(PhoneFrame, {PhoneSideTone, PhoneShort}, nullptr), 0, 4, 3, 2);
        // Row 3 is the first row below the tone frame, which spans rows 0-2.
        g.grid()->addWidget(PhoneOver, 3, 4, 1, 2);
        g.grid()->setRowStretch(6, 1);
    }
    typeFrames_ = new QStackedWidget(this);
    for (QGroupBox* f : {VoidFrame, MDC1200Frame, QCIIFrame, DTMFFrame, PhoneFrame}) typeFrames_->addWidget(f);

    SigFrame = new QGroupBox(this);
    SigFrame->setObjectName("SigFrame");
    SignallingTypeLabel = new QLabel(U(kTypeCaption, lang), SigFrame);
    SignallingType = new QComboBox(SigFrame);
    SignallingType->setObjectName("SignallingType");
    // The entries follow kDetailTypes, so a combo index is an index into kDetailTypes, both in
    // SignallingType_Click and in ShowCurrentSlot.
    for (zr::SignallingType t : kDetailTypes) SignallingType->addItem(QString::fromUtf8(DetailTypeText(t, lang)));
    // activated fires only on a user's choice, not on setCurrentIndex, so showing a slot does not
    // select a type.
    connect(SignallingType, &QComboBox::activated, this, &SigSetting2::SignallingType_Click);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(SignallingTypeLabel);
    typeRow->addWidget(SignallingType);
    typeRow->addStretch(1);
    auto* slotLayout = new QVBoxLayout(SigFrame);
    slotLayout->addLayout(typeRow);
    slotLayout->addWidget(typeFrames_, 1);

    auto button = [this, lang](const char* name, const Bilingual& text, void (SigSetting2::*slot)()) {
        auto* b = new QPushButton(U(text, lang), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    BackChannel = button("BackChannel", kBack, &SigSetting2::BackChannel_Click);
    NextChannel = button("NextChannel", kNext, &SigSetting2::NextChannel_Click);
    YesOK = button("YesOK", kYesOK, &SigSetting2::YesOK_Click);
    Cancel = button("Cancel", kCancel, &SigSetting2::Cancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BackChannel);
    buttons->addWidget(NextChannel);
    buttons->addStretch(1);
    buttons->addWidget(YesOK);
    buttons->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SigFrame, 1);
    layout->addLayout(buttons);

    // Fills every control from the slot detail_ opened on.
    ShowCurrentSlot();
}

// Each control reports in detail_'s form: a check box as 1 or 0, a list as its entry index through
// FieldValueFromEntry, and a text box as its screened text with number 0.
QWidget* SigSetting2::makeControl(const FieldSpec& field) {
    const F id = field.id;
    QWidget* w = nullptr;
    switch (field.kind) {
    case FieldKind::Flag: {
        auto* c = new QCheckBox(QString::fromUtf8(FieldCaption(id, lang_)), this);
        // clicked comes only from the user, so setChecked in showField never counts as an edit.
        connect(c, &QCheckBox::clicked, this, [this, id](bool on) { fieldEdited(id, FieldValue{on ? 1 : 0, {}}); });
        w = c;
        break;
    }
    case FieldKind::Choice:
    case FieldKind::PttId:
    case FieldKind::Seconds:
    case FieldKind::Milliseconds: {
        auto* c = new QComboBox(this);
        for (const std::string& entry : FieldEntries(id, lang_)) c->addItem(Qs(entry));
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // A value shown without an entry (see showField) is a real value, not a hint: draw it as text.
        QPalette palette = c->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::PlaceholderText, palette.color(group, QPalette::ButtonText));
        c->setPalette(palette);
        connect(c, &QComboBox::activated, this, [this, id](int index) { fieldEdited(id, FieldValueFromEntry(id, index)); });
        w = c;
        break;
    }
    case FieldKind::Identifier:
    case FieldKind::DtmfCode: {
        auto* e = new QLineEdit(this);
        // Nine widths of the widest letter, W, leave room for the longest noted entry of 8
        // characters.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(9, QChar('W'))));
        // Key presses reach eventFilter before the box, and filterKey drops or replaces them.
        e->installEventFilter(this);
        // Pasted or dropped text is held to what typing could give.
        connect(e, &QLineEdit::textEdited, this, [this, id, e](const QString& text) {
            // FilterText screens the new text against the stored one. If it trims the text, the
            // cursor is kept but capped at the new length: at 6 with 4 characters held, it goes to
            // 4.
            const QString held = Qs(FilterText(id, text.toStdString(), detail_.value(id).text));
            if (held != text) {
                const int at = std::min(e->cursorPosition(), static_cast<int>(held.size()));
                e->setText(held);
                e->setCursorPosition(at);
            }
            fieldEdited(id, FieldValue{0, held.toStdString()});
        });
        w = e;
        break;
    }
    }
    // The object name comes from the field spec, so each control is named as its field.
    w->setObjectName(field.control);
    return w;
}

// Only text boxes install this filter, so a key press matched to a field's control is always on a
// QLineEdit. The search runs over all field specs. Other events go to the base handler.
bool SigSetting2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (const FieldSpec& field : AllFieldSpecs())
            if (watched == control(field.id)) return filterKey(field.id, static_cast<QLineEdit*>(watched), event);
    }
    return QWidget::eventFilter(watched, event);
}

// True when the key is dropped (or typed here in upper case).
bool SigSetting2::filterKey(SigField field, QLineEdit* edit, QEvent* event) {
    // Returning true swallows the key. Returning false lets the box type it.
    auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (copy, paste, undo) go on; what they put in the box is held by the text check.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (key->key() == Qt::Key_Backspace) return false;
    const QString text = key->text();
    // Cursor keys, Delete, Tab and Enter type no character.
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F) return false;
    const char16_t u = text.at(0).unicode();
    // A non-ASCII character is passed to FilterKey as '\0'.
    const char typed = u < 0x80 ? static_cast<char>(u) : '\0';
    // A typed key replaces the selection: the length limit counts the text that stays.
    QString staying = edit->text();
    // With "12AB" and "AB" selected, the text that stays is "12", so a 4-character limit still
    // lets the key in.
    if (edit->hasSelectedText()) staying.remove(edit->selectionStart(), edit->selectedText().size());
    // An empty result drops the key. The same character lets the key type itself. Any other
    // character is put in place of the key.
    const auto passed = FilterKey(field, staying.toStdString(), typed);
    if (!passed) return true;
    if (*passed == typed) return false;
    edit->insert(QString(QChar(*passed))); // the upper-case letter
    return true;
}

// Every field's enabled state is checked again after the store, because one value can switch
// another field on or off.
void SigSetting2::fieldEdited(SigField field, FieldValue value) {
    detail_.setValue(field, std::move(value));
    // MdcCallType_Click: the conversation reset depends on the call type.
    for (const FieldSpec& f : AllFieldSpecs()) control(f.id)->setEnabled(detail_.enabled(f.id));
}

void SigSetting2::showField(SigField field) {
    QWidget* w = control(field);
    const FieldValue& v = detail_.value(field);
    // Blocked so that setting a control from detail_ does not report back as an edit.
    const QSignalBlocker block(w);
    switch (FieldSpecOf(field).kind) {
    case FieldKind::Flag: static_cast<QCheckBox*>(w)->setChecked(v.number != 0); break;
    case FieldKind::Choice:
    case FieldKind::PttId:
    case FieldKind::Seconds:
    case FieldKind::Milliseconds: {
        auto* c = static_cast<QComboBox*>(w);
        const int index = FieldEntryIndex(field, v);
        // An index of -1 leaves the list with no current entry, so the placeholder set below is
        // what shows.
        c->setCurrentIndex(index);
        // A value without its own entry (0.0 s where the list starts at 0.1) is shown as it is, and
        // kept unless the user picks an entry.
        c->setPlaceholderText(index < 0 ? Qs(FieldDisplayText(field, v, lang_)) : QString());
        break;
    }
    case FieldKind::Identifier:
    case FieldKind::DtmfCode: {
        auto* e = static_cast<QLineEdit*>(w);
        // setText is called only when the text differs, so a box that already matches keeps its
        // cursor and undo history.
        if (e->text() != Qs(v.text)) e->setText(Qs(v.text));
        break;
    }
    }
    w->setEnabled(detail_.enabled(field));
}

// detail_ must already hold the slot to show, as it does after construction, back and next. The
// title, type list, frame and every field are redrawn from it.
void SigSetting2::ShowCurrentSlot() {
    SigFrame->setTitle(Qs(detail_.slotCaption(lang_)));
    {
        const QSignalBlocker block(SignallingType);
        // Blocked so that setting the type list does not report back as an edit.
        SignallingType->setCurrentIndex(DetailTypeIndex(detail_.type()));
    }
    ShowTypeFrame();
    for (const FieldSpec& field : AllFieldSpecs()) showField(field.id);
}

void SigSetting2::ShowTypeFrame() {
    // The frames must be in kDetailTypes order, because the frame is picked by DetailTypeIndex of
    // the current type.
    const std::array<QGroupBox*, kDetailTypes.size()> frames = {VoidFrame, MDC1200Frame, QCIIFrame, DTMFFrame,
                                                                  PhoneFrame};
    typeFrames_->setCurrentWidget(frames[DetailTypeIndex(detail_.type())]);
}

void SigSetting2::SignallingType_Click() {
    const int index = SignallingType->currentIndex();
    // An index outside kDetailTypes, such as -1 for an empty list, changes no type, but the frame
    // is still refreshed.
    if (index >= 0 && index < static_cast<int>(kDetailTypes.size())) detail_.selectType(kDetailTypes[index]);
    ShowTypeFrame();
}

void SigSetting2::BackChannel_Click() {
    // back stores the shown slot first, then wraps: from slot 1 it goes to the last slot
    // (kSignallingSlots).
    detail_.back();
    ShowCurrentSlot();
}

void SigSetting2::NextChannel_Click() {
    // next stores the shown slot first, then wraps from the last slot to slot 1.
    detail_.next();
    ShowCurrentSlot();
}

void SigSetting2::YesOK_Click() {
    accepted_ = true; // OK keeps what the list stored before Advanced, changed here or not
    // Looked at, not changed: the section and its count stay exactly as they were (and no undo step).
    if (!detail_.changed()) {
        close();
        return;
    }
    // accept stores the slot on screen, writes the marker into a head that is all F, and sets the
    // head's count to kSignallingSlots, which it also returns as the count.
    const SignallingBlock block = detail_.accept();
    // If the hex cannot be read back, the section becomes empty bytes.
    sections_.signalling = HexToBytes(block.section).value_or(Bytes{});
    sections_.signallingCount = block.count;
    accepted_ = true;
    close();
}

// Does nothing after OK or without restoreOnCancel. Resetting before_ makes a second call, from
// closeEvent after the main window already called it, a no-op.
void SigSetting2::settle() {
    if (accepted_ || !before_) return;
    sections_.signalling = before_->first;
    sections_.signallingCount = before_->second;
    before_.reset();
}

// Runs for OK, Cancel and the window's own close button alike. settle itself tells OK apart
// through accepted_.
void SigSetting2::closeEvent(QCloseEvent* event) {
    settle();
    QWidget::closeEvent(event);
}

// Any restoring of the section happens in closeEvent through settle.
void SigSetting2::Cancel_Click() { close(); }

} // namespace zr
