#include "channels/channel_grid_editor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "channels/frequency_entry.h"
#include "ui/captions.h"
#include "ui/controls.h"
#include "ui/result_text.h"

namespace zr {

namespace {

using HookLineEdit = KeyHooked<QLineEdit>;
// The tone list's completer hands typed keys to event(), not through event filters: a hook on
// keyPressEvent sees every key whether or not the list is open.
using HookComboBox = KeyHooked<QComboBox>;

class FlexGrid : public KeyHooked<QTableWidget> {
public:
    using KeyHooked<QTableWidget>::KeyHooked;
    void keyboardSearch(const QString&) override {} // typing does not jump between cells
    Qt::KeyboardModifiers pressModifiers; // of the last mouse press: Shift/Ctrl only select

protected:
    void mousePressEvent(QMouseEvent* e) override {
        pressModifiers = e->modifiers();
        KeyHooked<QTableWidget>::mousePressEvent(e);
    }
};

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

std::string Std(const QString& s) { return s.toStdString(); }
QString Qs(const std::string& s) { return QString::fromStdString(s); }

// RAII guard for the editors' own focus moves.
struct Walk {
    bool& flag;
    bool was;
    explicit Walk(bool& f) : flag(f), was(f) { flag = true; }
    ~Walk() { flag = was; }
};

} // namespace

ChannelGridEditor::ChannelGridEditor(QWidget* parent) : QWidget(parent) {
    auto* grid = new FlexGrid(kGridRows - 1, kGridColumns, this);
    MSFlexGrid1 = grid;
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Shift/Ctrl-click on the channel numbers selects whole channels for copy, cut, delete and paste.
    MSFlexGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->setTabKeyNavigation(false);
    MSFlexGrid1->setCornerButtonEnabled(false);
    MSFlexGrid1->setAlternatingRowColors(true);
    MSFlexGrid1->horizontalHeader()->setSectionsClickable(false);
    MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
    for (int r = 1; r < kGridRows; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(palette().button());
        number->setForeground(palette().buttonText());
        MSFlexGrid1->setItem(r - 1, 0, number);
        for (int c = 1; c < kGridColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignCenter);
            MSFlexGrid1->setItem(r - 1, c, item);
        }
    }

    auto* freq = new HookLineEdit(MSFlexGrid1->viewport());
    FrequencyTxt = freq;
    FrequencyTxt->setObjectName("FrequencyTxt");
    FrequencyTxt->setAlignment(Qt::AlignCenter);
    auto* tone = new HookComboBox(MSFlexGrid1->viewport());
    DQTCombox = tone;
    DQTCombox->setObjectName("DQTCombox");
    DQTCombox->setEditable(true);
    DQTCombox->setInsertPolicy(QComboBox::NoInsert);
    DQTCombox->setMaxVisibleItems(16);
    DQTCombox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon); // 251 entries
    DQTCombox->setMinimumContentsLength(5);
    QStringList tones;
    for (const auto& t : ToneList(Language::Chinese)) tones << Qs(t);
    DQTCombox->setModel(new QStringListModel(tones, DQTCombox));
    // The list drops down while typing and follows the typed text.
    DQTCombox->completer()->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    DQTCombox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    auto* power = new HookComboBox(MSFlexGrid1->viewport());
    PowerCombo = power;
    PowerCombo->setObjectName("PowerCombo");
    for (int i = 0; i < 3; ++i) PowerCombo->addItem(Qs(PowerText(i, Language::Chinese)));
    auto* rxSig = new HookComboBox(MSFlexGrid1->viewport());
    auto* txSig = new HookComboBox(MSFlexGrid1->viewport());
    RxSigCombox = rxSig;
    TxSigCombox = txSig;
    RxSigCombox->setObjectName("RxSigCombox");
    TxSigCombox->setObjectName("TxSigCombox");
    for (QComboBox* sig : {RxSigCombox, TxSigCombox}) {
        sig->addItem(Qs(NoneText(Language::Chinese)));
        for (const char* n : {"01", "02", "03"}) sig->addItem(n);
    }
    for (QWidget* e : {static_cast<QWidget*>(FrequencyTxt), static_cast<QWidget*>(DQTCombox),
                       static_cast<QWidget*>(PowerCombo), static_cast<QWidget*>(RxSigCombox),
                       static_cast<QWidget*>(TxSigCombox)})
        e->hide();

    grid->onKey = [this](QKeyEvent* e) { return MSFlexGrid1_KeyPress(e); };
    freq->onKey = [this](QKeyEvent* e) { return FrequencyTxt_KeyPress(e); };
    tone->onKey = [this](QKeyEvent* e) { return DQTCombox_KeyPress(e); };
    power->onKey = [this](QKeyEvent* e) { return ChoiceCombo_KeyPress(PowerCombo, e); };
    rxSig->onKey = [this](QKeyEvent* e) { return ChoiceCombo_KeyPress(RxSigCombox, e); };
    txSig->onKey = [this](QKeyEvent* e) { return ChoiceCombo_KeyPress(TxSigCombox, e); };

    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, &ChannelGridEditor::MSFlexGrid1_Click);
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        if (!syncing_ && r >= 0 && c >= 0) table_.setCurrent(r + 1, c);
    });
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChannelGridEditor::followNumberSelection);
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });
    connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });
    connect(qApp, &QApplication::focusChanged, this, &ChannelGridEditor::onFocusChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MSFlexGrid1);
    applyCaptions(Language::Chinese);
    syncView();
}

QString ChannelGridEditor::text(int row, int column) const {
    if (row == 0) {
        const auto* h = MSFlexGrid1->horizontalHeaderItem(column);
        return h ? h->text() : QString();
    }
    return Qs(table_.text(row, column));
}

void ChannelGridEditor::setText(int row, int column, const QString& text) {
    table_.setText(row, column, Std(text));
    syncView();
}

void ChannelGridEditor::setCurrentCell(int row, int column) {
    table_.setCurrent(row, column);
    syncCurrent();
}

// A selected channel number stands for its whole row.
void ChannelGridEditor::followNumberSelection() {
    if (selecting_) return;
    QItemSelectionModel* sm = MSFlexGrid1->selectionModel();
    const QAbstractItemModel* m = MSFlexGrid1->model();
    QItemSelection rows;
    for (int r = 0; r < kGridRows - 1; ++r)
        if (sm->isSelected(m->index(r, 0))) rows.select(m->index(r, 0), m->index(r, kGridColumns - 1));
    if (rows.isEmpty()) return;
    selecting_ = true;
    sm->select(rows, QItemSelectionModel::ClearAndSelect);
    selecting_ = false;
}

std::vector<int> ChannelGridEditor::selectedChannels(bool currentIfNone) const {
    std::vector<int> channels;
    const QItemSelectionModel* sm = MSFlexGrid1->selectionModel();
    for (int r = 0; r < kGridRows - 1; ++r)
        if (sm->isSelected(MSFlexGrid1->model()->index(r, 0))) channels.push_back(r + 1);
    if (channels.empty() && (currentIfNone || table_.column() == grid_col::Number)) channels.push_back(table_.row());
    return channels;
}

void ChannelGridEditor::selectChannels(const std::vector<int>& channels) {
    const QAbstractItemModel* m = MSFlexGrid1->model();
    QItemSelection rows;
    for (int c : channels)
        if (c >= 1 && c < kGridRows) rows.select(m->index(c - 1, 0), m->index(c - 1, kGridColumns - 1));
    if (rows.isEmpty()) return;
    table_.setCurrent(channels.front(), grid_col::Number);
    syncing_ = true;
    MSFlexGrid1->selectionModel()->setCurrentIndex(m->index(channels.front() - 1, 0), QItemSelectionModel::NoUpdate);
    syncing_ = false;
    MSFlexGrid1->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void ChannelGridEditor::ClearChannelGrid() {
    {
        Walk w(walking_);
        ParkEditors();
    }
    table_.clear();
    syncView();
}

void ChannelGridEditor::loadGrid(const ChannelGrid& grid, int rows) {
    table_.load(grid, rows);
    syncView();
}

void ChannelGridEditor::applyCaptions(Language lang) {
    language_ = lang;
    QStringList headings;
    for (int c = 0; c < kGridColumns; ++c) headings << Qs(Caption(HeadingId(c), lang));
    MSFlexGrid1->setHorizontalHeaderLabels(headings);
    DQTCombox->setItemText(0, Qs(NoneText(lang)));
    for (int i = 0; i < 3; ++i) PowerCombo->setItemText(i, Qs(PowerText(i, lang)));
    RxSigCombox->setItemText(0, Qs(NoneText(lang)));
    TxSigCombox->setItemText(0, Qs(NoneText(lang)));
    // Cells already holding such list texts follow, so that one table never mixes the two languages.
    table_.translateTexts(lang);
    syncView();
    // The window sets its language more than once while it starts: the grid is sized once a language.
    if (fittedFor_ != lang) {
        fitGridSize();
        fittedFor_ = lang;
    }
}

// Wide enough for the headings and cell texts of both languages with an editor's drop-down button.
void ChannelGridEditor::fitGridSize() {
    const QFontMetrics fm(MSFlexGrid1->font());
    const QFontMetrics hm(MSFlexGrid1->horizontalHeader()->font());
    const int pad = 18;
    // What the tone editor adds to its text: frame and drop-down button (no icons are shown).
    const int comboExtra = DQTCombox->sizeHint().width() - fm.horizontalAdvance(QString(5, 'x')) -
                           DQTCombox->iconSize().width() - 4;
    auto widest = [&](std::initializer_list<QString> texts, const QFontMetrics& m) {
        int w = 0;
        for (const QString& t : texts) w = std::max(w, m.horizontalAdvance(t));
        return w;
    };
    const QString samples[kGridColumns] = {"16", "400.00000", "400.00000", "D023N", "D023N", "Middle", "None", "None"};
    int total = 0;
    for (int c = 0; c < kGridColumns; ++c) {
        const int heading = widest({Qs(Caption(HeadingId(c), Language::Chinese)),
                                    Qs(Caption(HeadingId(c), Language::English))}, hm) + pad;
        int content = fm.horizontalAdvance(samples[c]) + pad;
        if (c >= grid_col::RxTone)
            content = std::max({content, fm.horizontalAdvance("高功率"), fm.horizontalAdvance("D023N")}) + comboExtra + 12;
        const int w = std::max(heading, content);
        MSFlexGrid1->setColumnWidth(c, w);
        total += w;
    }
    const int rowHeight = std::max({fm.height() + 10, DQTCombox->sizeHint().height(), FrequencyTxt->sizeHint().height()});
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(rowHeight);
    for (int r = 0; r < kGridRows - 1; ++r) MSFlexGrid1->setRowHeight(r, rowHeight);
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
    const int frame = 2 * MSFlexGrid1->frameWidth();
    MSFlexGrid1->setMinimumSize(total + frame,
                                MSFlexGrid1->horizontalHeader()->sizeHint().height() + rowHeight * (kGridRows - 1) + frame);
}

void ChannelGridEditor::syncView() {
    for (int r = 1; r < kGridRows; ++r)
        for (int c = 1; c < kGridColumns; ++c) {
            QTableWidgetItem* item = MSFlexGrid1->item(r - 1, c);
            const QString t = Qs(table_.text(r, c));
            if (item->text() != t) item->setText(t);
        }
    syncCurrent();
}

void ChannelGridEditor::syncCurrent() {
    syncing_ = true;
    MSFlexGrid1->setCurrentCell(table_.row() - 1, table_.column());
    syncing_ = false;
}

CellEditor ChannelGridEditor::editorOf(const QWidget* w) const {
    // Popups of an editor (its drop-down list) are its children.
    for (; w; w = w->parentWidget()) {
        if (w == FrequencyTxt) return CellEditor::Frequency;
        if (w == DQTCombox) return CellEditor::Tone;
        if (w == PowerCombo) return CellEditor::Power;
        if (w == RxSigCombox) return CellEditor::RxSignal;
        if (w == TxSigCombox) return CellEditor::TxSignal;
    }
    return CellEditor::None;
}

QWidget* ChannelGridEditor::editorWidget(CellEditor which) const {
    switch (which) {
    case CellEditor::Frequency: return FrequencyTxt;
    case CellEditor::Tone: return DQTCombox;
    case CellEditor::Power: return PowerCombo;
    case CellEditor::RxSignal: return RxSigCombox;
    case CellEditor::TxSignal: return TxSigCombox;
    case CellEditor::None: break;
    }
    return nullptr;
}

QWidget* ChannelGridEditor::openEditor() const {
    QWidget* e = editorWidget(active_);
    return e && e->isVisible() ? e : nullptr;
}

// An editor that is hidden hands the keyboard back to the grid, not to whatever control is next.
void ChannelGridEditor::hideEditor(QWidget* editor) {
    Walk w(walking_);
    if (editor == DQTCombox) DQTCombox->completer()->popup()->hide();
    if (editor->hasFocus() && MSFlexGrid1->isVisible()) MSFlexGrid1->setFocus(Qt::OtherFocusReason);
    editor->hide();
}

void ChannelGridEditor::ParkEditors() {
    for (CellEditor e : {CellEditor::Frequency, CellEditor::Tone, CellEditor::Power, CellEditor::RxSignal,
                         CellEditor::TxSignal})
        hideEditor(editorWidget(e));
    active_ = CellEditor::None;
}

void ChannelGridEditor::placeEditor() {
    if (QWidget* e = openEditor())
        e->setGeometry(MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(editRow_ - 1, editColumn_)));
}

void ChannelGridEditor::ShowCellEditor() {
    Walk w(walking_);
    const CellEditor which = EditorForColumn(table_.column());
    QWidget* target = editorWidget(which);
    for (CellEditor e : {CellEditor::Frequency, CellEditor::Tone, CellEditor::Power, CellEditor::RxSignal,
                         CellEditor::TxSignal})
        if (editorWidget(e) != target && editorWidget(e)->isVisible()) hideEditor(editorWidget(e));
    syncCurrent();
    active_ = which;
    if (!target) return;
    editRow_ = table_.row();
    editColumn_ = table_.column();
    const QString cell = Qs(table_.text(editRow_, editColumn_));
    switch (which) {
    case CellEditor::Frequency:
        FrequencyTxt->setText(cell);
        FrequencyTxt->selectAll();
        break;
    case CellEditor::Tone:
        DQTCombox->completer()->popup()->hide();
        DQTCombox->setCurrentIndex(DQTCombox->findText(cell));
        DQTCombox->setEditText(cell);
        DQTCombox->lineEdit()->selectAll();
        break;
    default: {
        auto* combo = static_cast<QComboBox*>(target);
        combo->setCurrentIndex(combo->findText(cell)); // an empty cell shows an empty box
        break;
    }
    }
    target->show();
    target->raise();
    placeEditor();
    target->setFocus(Qt::OtherFocusReason);
}

void ChannelGridEditor::commitOpenEditor() {
    if (openEditor()) validate(active_);
}

void ChannelGridEditor::validate(CellEditor which) {
    Walk w(walking_);
    table_.setCurrent(editRow_, editColumn_);
    switch (which) {
    case CellEditor::Frequency: {
        // Leaving keeps a refused cell as it was; the editor closes, so say why here.
        const Result<std::string> note = table_.commitFrequency(Std(FrequencyTxt->text()), language_);
        emit statusMessage(note ? Qs(*note) : ErrorText(note));
        break;
    }
    case CellEditor::Tone: {
        // Leaving keeps the cell as it was; the editor closes, so say why here.
        const Result<void> committed = table_.commitTone(Std(DQTCombox->currentText()), false, language_);
        if (!committed) emit statusMessage(ErrorText(committed));
        break;
    }
    case CellEditor::Power: table_.commitChoice(Std(PowerCombo->currentText())); break;
    case CellEditor::RxSignal: table_.commitChoice(Std(RxSigCombox->currentText())); break;
    case CellEditor::TxSignal: table_.commitChoice(Std(TxSigCombox->currentText())); break;
    case CellEditor::None: return;
    }
    ParkEditors();
    syncView();
    emit edited(GridChange::CellEdit, 1);
}

// An editor commits through losing the focus only when the focus goes to a control that is not one of
// the in-place editors; moves made by Enter and the arrows are the editors' own and never commit twice.
void ChannelGridEditor::onFocusChanged(QWidget* old, QWidget* now) {
    // Another window taking the focus (a message box, another program) is not leaving the editor.
    if (walking_ || !now || !old || now->window() != old->window()) return;
    const CellEditor left = editorOf(old);
    if (left == CellEditor::None || left != active_ || editorOf(now) != CellEditor::None) return;
    validate(left);
}

void ChannelGridEditor::MSFlexGrid1_Click(int viewRow, int viewColumn) {
    table_.setCurrent(viewRow + 1, viewColumn);
    // Channel numbers of existing channels select rows (no editor there); a click with Shift or Ctrl
    // only selects, whatever the row holds.
    const auto modifiers = static_cast<FlexGrid*>(MSFlexGrid1)->pressModifiers;
    if (viewColumn == grid_col::Number &&
        (!table_.rowEmpty(table_.row()) || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))) {
        ParkEditors();
        return;
    }
    // A new channel always starts with its receive frequency.
    if (table_.rowEmpty(table_.row())) table_.setCurrent(table_.row(), grid_col::RxFreq);
    ShowCellEditor();
}

bool ChannelGridEditor::MSFlexGrid1_KeyPress(QKeyEvent* e) {
    if (IsEnter(e)) {
        // As with a click: on an empty row only the receive frequency can start a channel.
        if (table_.rowEmpty(table_.row()) && table_.column() != grid_col::Number)
            table_.setCurrent(table_.row(), grid_col::RxFreq);
        ShowCellEditor();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        ParkEditors();
        return true;
    }
    // As in any table program, a key typed on a cell starts editing it with that key.
    const char32_t c = TypedChar(e);
    if (c >= 0x20 && c != 0x7F && table_.column() != grid_col::Number) {
        startTyping(e);
        return true;
    }
    return false;
}

void ChannelGridEditor::startTyping(QKeyEvent* e) {
    if (table_.rowEmpty(table_.row())) table_.setCurrent(table_.row(), grid_col::RxFreq);
    ShowCellEditor();
    QWidget* editor = openEditor();
    if (!editor) return;
    QWidget* target = QApplication::focusWidget();
    if (editorOf(target) == CellEditor::None) target = editor;
    QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
    QCoreApplication::sendEvent(target, &again);
}

// Ctrl+Z: the editor's own typing first; with none left, the editor closes unwritten and the window
// undoes its last step.
bool ChannelGridEditor::undoKey(QWidget* editor, QKeyEvent* e) {
    if (!e->matches(QKeySequence::Undo)) return false;
    QLineEdit* line = editor == FrequencyTxt ? FrequencyTxt : editor == DQTCombox ? DQTCombox->lineEdit() : nullptr;
    if (line && line->isUndoAvailable()) return false;
    hideEditor(editor);
    active_ = CellEditor::None;
    emit statusMessage(QString());
    emit undoRequested();
    return true;
}

bool ChannelGridEditor::commitFrequencyText() {
    table_.setCurrent(editRow_, editColumn_);
    const Result<std::string> note = table_.commitFrequency(Std(FrequencyTxt->text()), language_);
    if (!note) {
        // The editor stays open with what was typed, to be mended or given up with Esc.
        emit statusMessage(ErrorText(note));
        return false;
    }
    emit statusMessage(Qs(*note));
    return true;
}

bool ChannelGridEditor::FrequencyTxt_KeyPress(QKeyEvent* e) {
    if (undoKey(FrequencyTxt, e)) return true;
    if (IsEnter(e)) {
        Walk w(walking_);
        if (!commitFrequencyText()) return true;
        table_.advanceCell();
        syncView();
        emit edited(GridChange::CellEdit, 1);
        ShowCellEditor();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        hideEditor(FrequencyTxt);
        emit statusMessage(QString());
        return true;
    }
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        Walk w(walking_);
        const int fromRow = editRow_;
        if (!commitFrequencyText()) return true;
        table_.stepVertical(fromRow, e->key() == Qt::Key_Down);
        syncView();
        emit edited(GridChange::CellEdit, 1);
        ShowCellEditor();
        return true;
    }
    // Every key goes in: what is not a frequency is refused at Enter as it was typed. Dropping a key
    // would turn "-146" into 146 and "145,5" into 1455 without a word.
    return false;
}

void ChannelGridEditor::OpenToneList() {
    QCompleter* completer = DQTCombox->completer();
    completer->setCompletionPrefix(DQTCombox->currentText());
    completer->complete();
}

bool ChannelGridEditor::DQTCombox_KeyPress(QKeyEvent* e) {
    if (undoKey(DQTCombox, e)) return true;
    if (IsEnter(e)) {
        Walk w(walking_);
        table_.setCurrent(editRow_, editColumn_);
        const QString typed = DQTCombox->currentText();
        if (const Result<void> committed = table_.commitTone(Std(typed), true, language_); !committed) {
            // The editor stays with the text selected, so the next key replaces it.
            DQTCombox->completer()->popup()->hide();
            DQTCombox->lineEdit()->selectAll();
            emit statusMessage(ErrorText(committed));
            return true;
        }
        emit statusMessage(QString());
        hideEditor(DQTCombox);
        table_.advanceCell();
        syncView();
        emit edited(GridChange::CellEdit, 1);
        ShowCellEditor();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        hideEditor(DQTCombox);
        emit statusMessage(QString()); // the refused text is given up with the editor
        return true;
    }
    const char32_t c = TypedChar(e);
    if (c == 0) return false;
    OpenToneList();
    const auto kept = FilterToneKey(c);
    if (!kept) {
        emit statusMessage(Qs(KeyRefusedText(c, true, language_)));
        return true;
    }
    if (*kept != c) {
        const QString raised = QString::fromUcs4(&*kept, 1);
        QKeyEvent upper(QEvent::KeyPress, e->key(), e->modifiers() | Qt::ShiftModifier, raised);
        static_cast<HookComboBox*>(DQTCombox)->passKey(&upper);
        return true;
    }
    return false;
}

// The list's own keyboard search would take "04" for 02: digits go by the cell's rule instead, gathered
// while they come as quickly as that search gathers them. A refused number leaves the cell as it was.
bool ChannelGridEditor::signalDigitKey(QComboBox* editor, char32_t c) {
    if (c < '0' || c > '9') return false;
    if (!signalTypedAt_.isValid() || signalTypedAt_.elapsed() > QApplication::keyboardInputInterval()) signalTyped_.clear();
    signalTypedAt_.start();
    if (signalTyped_.empty()) signalBefore_ = editor->currentIndex();
    signalTyped_.push_back(char(c));
    const SignalDigits read = ReadSignalDigits(signalTyped_);
    switch (read.kind) {
    case SignalDigits::Kind::Wait: return true;
    case SignalDigits::Kind::Choose:
        editor->setCurrentIndex(read.entry); // None, 01, 02, 03
        if (read.complete) signalTyped_.clear();
        emit statusMessage(QString());
        return true;
    case SignalDigits::Kind::Refuse: break;
    }
    emit statusMessage(Qs(SignalDigitsRefusedText(signalTyped_, language_)));
    signalTyped_.clear();
    editor->setCurrentIndex(signalBefore_);
    return true;
}

bool ChannelGridEditor::ChoiceCombo_KeyPress(QComboBox* editor, QKeyEvent* e) {
    if (undoKey(editor, e)) return true;
    if ((editor == RxSigCombox || editor == TxSigCombox) && signalDigitKey(editor, TypedChar(e))) return true;
    if (IsEnter(e)) {
        Walk w(walking_);
        table_.setCurrent(editRow_, editColumn_);
        table_.commitChoice(Std(editor->currentText()));
        table_.advanceCell();
        syncView();
        emit edited(GridChange::CellEdit, 1);
        ShowCellEditor();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        hideEditor(editor);
        return true;
    }
    return false;
}

} // namespace zr
