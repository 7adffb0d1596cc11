/*
 * A non-modal dialog that fills the channel grid with generated frequencies, tones, power and
 * signalling. The constructor builds the start box Text1, six lists in Combo1 with their labels,
 * and four buttons, lays them out and calls Form_Load. Form_Load sets the captions in the dialog's
 * language and resets every field. Each button first commits any open grid editor, then writes
 * cells through ChannelGridEditor::setText, and ends with a single announce of the whole change.
 * showEvent places the window beside its owner once, and eventFilter settles the start frequency
 * on Enter or focus loss.
 */
#include "channels/random_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/controls.h"
#include "channels/channel_grid_editor.h"
#include "channels/channel_table.h"

namespace zr {

namespace {

QString Qs(const std::string& s) { return QString::fromStdString(s); }
std::string Std(const QString& s) { return s.toStdString(); }

// Three power levels, indices 0-2. Index 0 is also the level ChannelTable gives a new channel.
std::vector<std::string> PowerEntries(Language lang) {
    return {PowerText(0, lang), PowerText(1, lang), PowerText(2, lang)};
}

} // namespace

Dialog::Dialog(ChannelGridEditor& grid, Language lang, std::unique_ptr<RandomSource> random, QWidget* parent)
    : QDialog(parent), grid_(grid), language_(lang),
      random_(random ? std::move(random) : std::make_unique<ClockRandomSource>()) {
    setObjectName("Dialog");
    // Closing deletes the dialog, and the grid held in grid_ must outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->installEventFilter(this);
    // Combo1 roles, as FillChannelAttributes reads them: 0 tone mode, 1 power, 2 receive
    // signalling, 3 transmit signalling, 4 step, 5 custom tone. Label k is named "Label" followed
    // by k+1.
    for (int k = 0; k < 6; ++k) {
        Combo1[size_t(k)] = new QComboBox(this);
        Combo1[size_t(k)]->setObjectName(QString("Combo1_%1").arg(k));
        Label[size_t(k)] = new QLabel(this);
        Label[size_t(k)]->setObjectName(QString("Label%1").arg(k + 1));
        Label[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    QComboBox* step = Combo1[4];
    // The step list is editable, and NoInsert keeps typed steps out of the list; the text is read
    // through currentText.
    step->setEditable(true);
    step->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays: a completer would turn "0.02" (20 kHz) into "0.0250" on Tab.
    step->setCompleter(nullptr);
    for (const auto& s : StepTexts()) step->addItem(Qs(s));
    QComboBox* tones = Combo1[5];
    tones->setMaxVisibleItems(16); // 251 entries
    for (const auto& t : ToneList(lang)) tones->addItem(Qs(t));
    for (QComboBox* c : {Combo1[2], Combo1[3]}) SetListTexts(c, SignallingChoices(lang));
    Combo1[0]->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto button = [this](const char* name, void (Dialog::*slot)()) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        // Enter in the start box finishes the box; it never starts a fill.
        b->setAutoDefault(false);
        b->setDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    RondomFrequ = button("RondomFrequ", &Dialog::RondomFrequ_Click);
    OKButton = button("OKButton", &Dialog::OKButton_Click);
    RondomDQT = button("RondomDQT", &Dialog::RondomDQT_Click);
    CancelButton = button("CancelButton", &Dialog::CancelButton_Click);

    // Start frequency and step side by side with the frequency buttons; tones below, with the tone
    // picker beside the tone mode it serves (All Custom).
    auto* fields = new QGridLayout;
    // Label in column 0, field in column 1, and an optional extra widget in column 2.
    auto row = [&](int r, QLabel* label, QWidget* field, QWidget* extra = nullptr) {
        fields->addWidget(label, r, 0);
        fields->addWidget(field, r, 1);
        if (extra) fields->addWidget(extra, r, 2);
    };
    row(0, Label[0], Text1);
    row(1, Label[5], Combo1[4]);
    // The custom tone picker sits in column 2 beside the tone mode list.
    row(2, Label[1], Combo1[0], Combo1[5]);
    row(3, Label[2], Combo1[1]);
    row(4, Label[3], Combo1[2]);
    row(5, Label[4], Combo1[3]);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {RondomFrequ, OKButton, RondomDQT}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The window cannot be shrunk below the layout's minimum size.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    Form_Load();
}

Dialog::~Dialog() = default;

// Tries the right of the owner, then the left; failing both, it goes flush against the screen edge
// on the side with more room. Example: screen right edge 1919, owner right 1500, dialog width 400
// gives rightRoom 411, so x is 1509. The +1 is needed because QRect::right() is the last pixel.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen) {
    constexpr int kGap = 8;
    const int rightRoom = screen.right() - owner.right() - kGap;
    const int leftRoom = owner.left() - screen.left() - kGap;
    int x;
    if (size.width() <= rightRoom) x = owner.right() + 1 + kGap;
    else if (size.width() <= leftRoom) x = owner.left() - kGap - size.width();
    else x = rightRoom >= leftRoom ? screen.right() + 1 - size.width() : screen.left();
    // The top is aligned with the owner and kept on screen. The upper bound never falls below the
    // screen top, even for a dialog taller than the screen.
    const int y = std::clamp(owner.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {std::max(x, screen.left()), y};
}

void Dialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Placement happens only on the first show, so a later show keeps wherever the user moved the
    // dialog. Without a parent or a screen, Qt's default placement stands.
    if (placed_ || !parentWidget()) return;
    placed_ = true;
    QWidget* owner = parentWidget()->window();
    const QScreen* screen = owner->screen();
    if (!screen) return;
    // The frame is not known before the window is mapped; the title bar is allowed for by its height.
    const QSize frame = frameGeometry().size().expandedTo(size() + QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    const QPoint at = PlaceBeside(owner->frameGeometry(), frame, screen->availableGeometry());
    move(at);
}

void Dialog::Form_Load() {
    if (language_ == Language::Chinese) SetDialogChinese();
    else SetDialogEnglish();
    Text1->setText(kInitialStartText);
    // Every list starts on entry 0, including the editable step list.
    for (QComboBox* c : Combo1) c->setCurrentIndex(0);
}

void Dialog::SetDialogChinese() { setTexts(Language::Chinese); }
void Dialog::SetDialogEnglish() { setTexts(Language::English); }

void Dialog::setTexts(Language lang) {
    auto text = [lang](DialogTextId id) { return Qs(DialogText(id, lang)); };
    setWindowTitle(text(DialogTextId::Window));
    const DialogTextId labels[6] = {DialogTextId::Label1, DialogTextId::Label2, DialogTextId::Label3,
                                    DialogTextId::Label4, DialogTextId::Label5, DialogTextId::Label6};
    for (int k = 0; k < 6; ++k) Label[size_t(k)]->setText(text(labels[k]));
    RondomFrequ->setText(text(DialogTextId::RondomFrequ));
    OKButton->setText(text(DialogTextId::OKButton));
    RondomDQT->setText(text(DialogTextId::RondomDQT));
    CancelButton->setText(text(DialogTextId::CancelButton));
    SetListTexts(Combo1[0], ToneModeTexts(lang));
    SetListTexts(Combo1[1], PowerEntries(lang));
    // Only item 0 of these three lists is relabelled. Their other entries keep the texts built in
    // the constructor from the opening language.
    for (QComboBox* c : {Combo1[2], Combo1[3], Combo1[5]}) c->setItemText(0, Qs(NoneText(lang)));
}

bool Dialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Text1) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Text1_LostFocus(); // Enter settles the box as leaving it does
                return true;
            }
            const char32_t c = TypedChar(key);
            // Printable characters (32 and up, except DEL) that AcceptStartKey rejects are
            // swallowed. Characters below 32 and DEL reach the box, so editing keys still work.
            if (c >= 32 && c != 127 && !AcceptStartKey(c)) return true; // dropped
            break;
        }
        // Selecting all on release lets typing replace the whole start text. Returning true keeps
        // the release from the line edit.
        case QEvent::MouseButtonRelease: // Text1_Click
            Text1->setFocus(Qt::MouseFocusReason);
            Text1->selectAll();
            return true;
        // Settles the text, then still passes the focus event on.
        case QEvent::FocusOut: Text1_LostFocus(); break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Dialog::Text1_LostFocus() {
    const QString settled = Qs(NormaliseStartFrequency(Std(Text1->text())));
    // The text is written only when it changed, so an already settled text, cursor included, is
    // left alone.
    if (settled != Text1->text()) Text1->setText(settled);
}

void Dialog::writeFrequencies(const ChannelTexts& frequencies) {
    // Channels 1 to kGeneratedChannels get the same receive and transmit frequency. The texts go
    // straight into the grid without EnterFrequency's checks.
    for (int i = 1; i <= kGeneratedChannels; ++i) {
        const QString f = Qs(frequencies[size_t(i - 1)]);
        grid_.setText(i, grid_col::RxFreq, f);
        grid_.setText(i, grid_col::TxFreq, f);
    }
}

void Dialog::RandomFrequencies() {
    // When no frequencies come back, the grid's frequencies stay as they were. RondomFrequ_Click
    // still fills the attributes and announces.
    if (auto f = zr::RandomFrequencies(Std(Text1->text()), Std(Combo1[4]->currentText()), *random_))
        writeFrequencies(*f);
}

void Dialog::IncreasingFrequencies() {
    writeFrequencies(zr::IncreasingFrequencies(Std(Text1->text()), Std(Combo1[4]->currentText())));
}

void Dialog::FillChannelAttributes() {
    AttributeChoice choice;
    // The mode is known by its text, so either language's list works.
    const auto mode = ToneModeOf(Std(Combo1[0]->currentText()), language_);
    // Falls back on the list position, held to 0 to kToneModes-1, when the text names no mode.
    choice.mode = mode ? *mode : ToneMode(std::clamp(Combo1[0]->currentIndex(), 0, kToneModes - 1));
    choice.customTone = Std(Combo1[5]->currentText());
    choice.power = Std(Combo1[1]->currentText());
    choice.rxSignal = Std(Combo1[2]->currentText());
    choice.txSignal = Std(Combo1[3]->currentText());
    const auto rows = zr::FillChannelAttributes(choice, language_, *random_);
    for (int i = 1; i <= kGeneratedChannels; ++i) {
        const ChannelAttributes& a = rows[size_t(i - 1)];
        writeCell(i, grid_col::RxTone, a.tone);
        writeCell(i, grid_col::TxTone, a.tone);
        writeCell(i, grid_col::Power, a.power);
        writeCell(i, grid_col::RxSignal, a.rxSignal);
        writeCell(i, grid_col::TxSignal, a.txSignal);
    }
}

// The window keeps the language it opened in; the grid may have switched since. A list text goes in
// as the grid's own list names it, or its editor would open on no entry.
void Dialog::writeCell(int row, int column, const std::string& text) {
    // For example, a none text from a dialog opened in English becomes the grid's Chinese none
    // text once the grid has switched.
    grid_.setText(row, column, Qs(CellTextIn(column, text, grid_.language())));
}

// Each fill first settles an editor still open over the grid: left open, it would later commit its
// old text over the cell just filled.
void Dialog::RondomFrequ_Click() {
    grid_.commitOpenEditor();
    RandomFrequencies();
    FillChannelAttributes();
    // Announced once after both fills, as a single Generate change over kGeneratedChannels
    // channels.
    grid_.announce(GridChange::Generate, kGeneratedChannels);
}

void Dialog::OKButton_Click() {
    grid_.commitOpenEditor();
    // Frequencies rise from the start text by the step text, instead of being drawn at random.
    IncreasingFrequencies();
    FillChannelAttributes();
    grid_.announce(GridChange::Generate, kGeneratedChannels);
}

void Dialog::RondomDQT_Click() {
    grid_.commitOpenEditor();
    // Only the tone columns change; frequencies, power and signalling stay. The change is
    // announced as RandomTones.
    const ChannelTexts tones = RandomCtcssTones(language_, *random_);
    for (int i = 1; i <= kGeneratedChannels; ++i) {
        writeCell(i, grid_col::RxTone, tones[size_t(i - 1)]);
        writeCell(i, grid_col::TxTone, tones[size_t(i - 1)]);
    }
    grid_.announce(GridChange::RandomTones, kGeneratedChannels);
}

void Dialog::CancelButton_Click() {
    // The parent is re-enabled before closing, because closing deletes the dialog.
    if (parentWidget()) parentWidget()->setEnabled(true);
    close();
}

} // namespace zr
