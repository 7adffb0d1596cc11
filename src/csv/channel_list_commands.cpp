/*
 * Connects the window's File menu and channel grid to the core's CSV, clipboard and print-sheet
 * routines. The constructor creates every action, inserts the file commands ahead of the menu's
 * tail entry, attaches the row commands to the grid widget, then captions them and captions them
 * again on each language toggle. Each command that changes the table commits any open cell editor,
 * builds a whole new ChannelGrid from a copy of the grid, and only then reloads it with loadGrid
 * and reports the change through announce. Import and paste ask first when the loaded image is
 * marked damaged.
 */
#include "csv/channel_list_commands.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QTextDocument>
#include <QComboBox>

#include "channels/channel_grid_editor.h"
#include "csv/channel_clipboard.h"
#include "csv/channel_csv.h"
#include "csv/channel_values.h"
#include "csv/table_change.h"
#include "files/image_file_io.h"
#include "history/damage_mark.h"
#include "platform/native_names.h"
#include "platform/regular_file.h"
#include "settings/settings_panel.h"
#include "ui/prompter.h"

namespace zr {

namespace {

// fromStdString reads the core's std::string texts as UTF-8.
QString Qs(const std::string& s) { return QString::fromStdString(s); }
// Say picks the Chinese or English wording by lang; the result is converted here so call sites
// stay one line.
QString Tr(Language lang, const char* chinese, const char* english) { return Qs(Say(lang, chinese, english)); }

// A report of refused rows short enough for a message box.
constexpr size_t kShownLines = 20;

// Each line ends with CR LF, the last one too, so the next part of a message starts on its own
// line; an empty list gives an empty string and adds nothing where it is appended.
QString Lines(const std::vector<std::string>& lines) {
    QString t;
    for (const auto& line : lines) t += Qs(line) + "\r\n";
    return t;
}

QString RejectedLines(const RejectedRows& rows, Language lang) { return Lines(RejectedRowLines(rows, lang)); }

// Notes are cut to kShownLines: 25 notes give 20 lines, then one "... and 5 more" line.
QString NoteLines(const std::vector<std::string>& notes, Language lang) { return Lines(CappedLines(notes, kShownLines, lang)); }

// Two filters separated by ";;", the form Qt file dialogs take.
QString CsvFilter(Language lang) { return Tr(lang, "CSV 文件 (*.csv);;所有文件 (*)", "CSV files (*.csv);;All files (*)"); }

} // namespace

// The system's own short format is used only when the system locale's language matches the
// interface language; otherwise Chinese falls back to the China locale's short date and English to
// a fixed "d MMM yyyy" pattern in the UK locale, so an English interface on a system in another
// language prints 13 December 2026 as "13 Dec 2026".
QString PrintDateText(const QDate& date, Language lang, const QLocale& system) {
    const QLocale::Language wanted = lang == Language::Chinese ? QLocale::Chinese : QLocale::English;
    if (system.language() == wanted) return system.toString(date, QLocale::ShortFormat);
    if (lang == Language::Chinese) return QLocale(QLocale::Chinese, QLocale::China).toString(date, QLocale::ShortFormat);
    // Day, month name, year: read the same way in every English-speaking country.
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("d MMM yyyy"));
}

// Parented to the window widget, so Qt deletes this object with the window; the actions made below
// have the same parent.
ChannelListCommands::ChannelListCommands(ImageWindow& window, const FileMenuSeam& menu,
                                         const ChannelListControls& controls)
    : QObject(window.windowWidget()), window_(window), c_(controls) {
    setObjectName("ChannelListCommands");
    // The real clock by default; a test may replace this function before printing to fix the date
    // on the sheet.
    today = [] { return QDate::currentDate(); };
    // Makes an action owned by the window widget and connects its triggered signal to the given
    // member slot; captions come later from applyCaptions.
    auto action = [this](const char* name, void (ChannelListCommands::*slot)()) {
        auto* a = new QAction(window_.windowWidget());
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    ImportCsv = action("ImportCsv", &ChannelListCommands::ImportCsv_Click);
    ExportCsv = action("ExportCsv", &ChannelListCommands::ExportCsv_Click);
    PrintTable = action("PrintTable", &ChannelListCommands::PrintTable_Click);
    PrintPreview = action("PrintPreview", &ChannelListCommands::PrintPreview_Click);
    // PrintTable keeps Qt's default window-wide shortcut context, unlike the row commands below.
    PrintTable->setShortcut(QKeySequence::Print);

    // Before the separator above Exit: New, Open, Save, ..., | Import, Export | Print, Preview | Exit.
    QMenu* file = menu.file;
    // Every insert goes in front of menu.tail, so the order of these calls is the order of the
    // entries in the menu.
    QAction* before = menu.tail;
    file->insertSeparator(before);
    file->insertActions(before, {ImportCsv, ExportCsv});
    file->insertSeparator(before);
    file->insertActions(before, {PrintTable, PrintPreview});

    // Row commands work while the grid itself has the keyboard; an open cell editor keeps its own
    // copy and paste of text.
    QTableWidget* grid = c_.grid->MSFlexGrid1;
    CopyRows = action("CopyRows", &ChannelListCommands::CopyRows_Click);
    CutRows = action("CutRows", &ChannelListCommands::CutRows_Click);
    DeleteRows = action("DeleteRows", &ChannelListCommands::DeleteRows_Click);
    CopyAllRows = action("CopyAllRows", &ChannelListCommands::CopyAllRows_Click);
    PasteRows = action("PasteRows", &ChannelListCommands::PasteRows_Click);
    CopyRows->setShortcut(QKeySequence::Copy);
    CutRows->setShortcut(QKeySequence::Cut);
    DeleteRows->setShortcut(QKeySequence::Delete);
    PasteRows->setShortcut(QKeySequence::Paste);
    // WidgetShortcut makes these keys fire only while the grid widget itself has focus, so an open
    // cell editor, being another widget, receives its own Ctrl+C and Ctrl+V.
    for (QAction* a : {CopyRows, CutRows, PasteRows, DeleteRows, CopyAllRows}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        grid->addAction(a);
    }
    // ActionsContextMenu turns the grid's actions, in the order they were added, into its
    // right-click menu.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The toggled state is not read: the captions follow window_.language() at the moment the
    // signal arrives.
    connect(menu.chinese, &QAction::toggled, this, [this] { applyCaptions(window_.language()); });
    applyCaptions(window_.language());
}

// Called at construction and on each language toggle; a new action needs its caption set here as
// well.
void ChannelListCommands::applyCaptions(Language lang) {
    ImportCsv->setText(Tr(lang, "导入CSV...", "Import CSV..."));
    ExportCsv->setText(Tr(lang, "导出CSV...", "Export CSV..."));
    PrintTable->setText(Tr(lang, "打印信道表...", "Print Channel Table..."));
    PrintPreview->setText(Tr(lang, "打印预览...", "Print Preview..."));
    CopyRows->setText(Tr(lang, "复制所选信道", "Copy Channels"));
    CutRows->setText(Tr(lang, "剪切所选信道", "Cut Channels"));
    DeleteRows->setText(Tr(lang, "删除所选信道", "Delete Channels"));
    CopyAllRows->setText(Tr(lang, "复制全部信道", "Copy All Channels"));
    PasteRows->setText(Tr(lang, "粘贴信道", "Paste Channels"));
}

// Data that failed its checks when it came in stays damaged whatever is pasted or imported into it: the
// user is told so before it changes (default No).
bool ChannelListCommands::goOnWithDamaged(std::string (*question)(const ImageOrigin&, Language)) {
    // An image without damage goes on without a question; the question text comes from the passed
    // function, so import and paste can word it differently.
    const ImageOrigin origin = window_.imageOrigin();
    if (!origin.damage.damaged()) return true;
    return window_.prompter().cautiousQuestion(window_.windowWidget(),
                                               QString::fromStdString(question(origin, window_.language())),
                                               PromptIcon::Warning);
}

void ChannelListCommands::ImportCsv_Click() {
    // Nothing happens while refuseWhileTransferring reports a transfer in progress.
    if (window_.refuseWhileTransferring()) return;
    const Language lang = window_.language();
    Prompter& ask = window_.prompter();
    if (!goOnWithDamaged(ImportDamagedQuestion)) return;
    const QString name = ask.openFileName(window_.windowWidget(), CsvFilter(lang));
    if (name.isEmpty()) return;
    // A file larger than kMaxChannelListBytes (1024 × 1024 bytes) fails here without being parsed,
    // and ErrorText gives the reason.
    const auto file = ReadRegularFile(name, kMaxChannelListBytes);
    if (!file) {
        ask.message(window_.windowWidget(), Tr(lang, "无法读取文件：", "The file cannot be read: ") + ErrorText(file),
                    PromptIcon::Critical);
        return;
    }
    const QByteArray& text = *file;
    ChannelGridEditor* grid = c_.grid;
    // Committing first puts an unfinished cell edit into the table that the import is compared
    // against and kept from.
    grid->commitOpenEditor();
    const Result<ChannelImport> read =
        ImportChannelsCsv(std::string_view(text.constData(), size_t(text.size())), lang);
    if (!read) {
        // A whole-file refusal, such as a first line without Location and Frequency columns, is
        // prefixed with the file's shown name.
        ask.message(window_.windowWidget(), ShownName(QFileInfo(name).fileName()) + ": " + ErrorText(read), PromptIcon::Warning);
        return;
    }
    const ChannelImport& in = *read;
    QString rejected;
    if (!in.rejected.empty()) rejected = Tr(lang, "以下行不能导入：\r\n", "These rows cannot be imported:\r\n") + RejectedLines(in.rejected, lang);
    // With no row imported the table stays as it is, and the refused rows, if any, explain why.
    if (in.imported == 0) {
        ask.message(window_.windowWidget(), Tr(lang, "没有可导入的信道，信道表未改变。\r\n", "No channel can be imported; the channel table is unchanged.\r\n") + rejected,
                    PromptIcon::Warning);
        return;
    }
    // The import replaces the whole table; CompareTables then summarises for the question what
    // that replacement changes against the current grid.
    const ChannelGrid after = ImportedTable(grid->grid(), in);
    const TableChange change = CompareTables(grid->grid(), after);
    QString question = Qs(TableChangeText(change, lang)) + rejected + NoteLines(in.notes, lang) +
                       Tr(lang, "是否替换信道表？", "Replace the channel table?");
    // The whole table goes: No is the answer an Enter pressed in haste gives.
    if (!ask.cautiousQuestion(window_.windowWidget(), question, PromptIcon::Question, Tr(lang, "导入CSV", "Import CSV")))
        return;
    // The new table is loaded only after a yes, and the count announced is the number of rows
    // imported.
    grid->loadGrid(after, kMaxChannels);
    grid->announce(GridChange::ImportCsv, in.imported);
}

void ChannelListCommands::ExportCsv_Click() {
    const Language lang = window_.language();
    Prompter& ask = window_.prompter();
    QString name = ask.saveFileName(window_.windowWidget(), CsvFilter(lang));
    if (name.isEmpty()) return;
    // A name without a suffix gets ".csv": "list" becomes "list.csv", while "list.txt" stays as
    // chosen.
    if (QFileInfo(name).suffix().isEmpty()) name += ".csv";
    ChannelGridEditor* grid = c_.grid;
    grid->commitOpenEditor();
    // The settings go along because the radio's system deviation decides each row's Mode column.
    const CsvExport out = ExportChannelsCsv(grid->grid(), c_.settings->settings(), lang);
    const auto saved = SaveFileContent(name, QByteArray::fromStdString(out.text));
    if (!saved) {
        ask.message(window_.windowWidget(), Tr(lang, "导出失败：", "Export failed: ") + ErrorText(saved), PromptIcon::Critical);
        return;
    }
    // The count is the channels written; the notes name values the file could not carry as the
    // grid shows them.
    ask.message(window_.windowWidget(),
                Tr(lang, "已导出 ", "Exported ") + QString::number(out.channels) + Tr(lang, " 个信道。\r\n", " channels.\r\n") +
                    NoteLines(out.notes, lang),
                PromptIcon::Information);
}

// Each channel is copied as a one-channel range, in the order given, and the texts are joined; the
// clipboard text is replaced even when the list is empty.
void ChannelListCommands::copyChannels(const std::vector<int>& channels) {
    ChannelGridEditor* grid = c_.grid;
    grid->commitOpenEditor();
    const ChannelGrid cells = grid->grid();
    std::string text;
    for (int channel : channels) text += CopyChannelRows(cells, channel, channel);
    QGuiApplication::clipboard()->setText(Qs(text));
}

// Channels are 1-based, hence channel - 1; empty rows are skipped uncounted, so {2, 3, 5} with 3
// already empty empties 2, and when none changes the grid is neither reloaded nor announced.
void ChannelListCommands::emptyChannels(const std::vector<int>& channels, GridChange why) {
    ChannelGridEditor* grid = c_.grid;
    grid->commitOpenEditor();
    ChannelGrid after = grid->grid();
    int emptied = 0;
    for (int channel : channels) {
        ChannelRow& row = after[size_t(channel - 1)];
        if (row == ChannelRow{}) continue;
        row = ChannelRow{};
        ++emptied;
    }
    if (emptied == 0) return;
    grid->loadGrid(after, kMaxChannels);
    grid->announce(why, emptied);
}

void ChannelListCommands::CopyRows_Click() { copyChannels(c_.grid->selectedChannels()); }

// Copy runs before empty on the same list, so the clipboard receives the rows before they are
// cleared.
void ChannelListCommands::CutRows_Click() {
    if (window_.refuseWhileTransferring()) return;
    const std::vector<int> channels = c_.grid->selectedChannels();
    copyChannels(channels);
    emptyChannels(channels, GridChange::Cut);
}

void ChannelListCommands::DeleteRows_Click() {
    if (window_.refuseWhileTransferring()) return;
    // Delete on a cell is not a deletion of its channel: only selected channel numbers go.
    emptyChannels(c_.grid->selectedChannels(false), GridChange::Delete);
}

// Lists every channel number from 1 to kMaxChannels, whatever is selected.
void ChannelListCommands::CopyAllRows_Click() {
    std::vector<int> all;
    for (int c = 1; c <= kMaxChannels; ++c) all.push_back(c);
    copyChannels(all);
}

// PasteChannelRows turns the clipboard text into channel and row pairs, starting at the first
// selected channel, and collects the rows it refuses.
void ChannelListCommands::PasteRows_Click() {
    if (window_.refuseWhileTransferring()) return;
    const Language lang = window_.language();
    Prompter& ask = window_.prompter();
    if (!goOnWithDamaged(PasteDamagedQuestion)) return;
    ChannelGridEditor* grid = c_.grid;
    grid->commitOpenEditor();
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    const std::vector<int> selected = grid->selectedChannels();
    const Result<ChannelPaste> pasted = PasteChannelRows(text, selected.front(), lang);
    if (!pasted) {
        ask.message(window_.windowWidget(), ErrorText(pasted), PromptIcon::Warning);
        return;
    }
    const ChannelPaste& paste = *pasted;
    QString rejected;
    if (!paste.rejected.empty())
        rejected = Tr(lang, "以下行不能粘贴：\r\n", "These rows cannot be pasted:\r\n") + RejectedLines(paste.rejected, lang);
    // With nothing usable, only the refusals are shown and the table is left unchanged.
    if (paste.rows.empty()) {
        ask.message(window_.windowWidget(), rejected, PromptIcon::Warning);
        return;
    }
    const ChannelGrid before = grid->grid();
    ChannelGrid after = before;
    // Only the pasted channels change; every other channel keeps its row from before.
    for (const auto& [channel, row] : paste.rows) after[size_t(channel - 1)] = row;
    // Channels that hold data are only overwritten after a yes (and Undo brings them back).
    const std::string overwritten = OverwrittenChannelsText(CompareTables(before, after), lang);
    // Only channels that held data and change count as overwritten; when there are none the paste
    // goes ahead without asking, and refused rows are merely reported.
    if (!overwritten.empty()) {
        const QString question = Qs(overwritten) + rejected + Tr(lang, "是否覆盖这些信道？", "Overwrite these channels?");
        if (!ask.question(window_.windowWidget(), question, PromptIcon::Question, Tr(lang, "粘贴信道", "Paste Channels"))) return;
    } else if (!rejected.isEmpty()) {
        ask.message(window_.windowWidget(), rejected, PromptIcon::Warning);
    }
    // The count announced is the number of pasted rows.
    grid->loadGrid(after, kMaxChannels);
    grid->announce(GridChange::Paste, int(paste.rows.size()));
}

// Built fresh for each print, after committing an open edit, so the sheet shows the grid and the
// serial and version fields as they are now.
ChannelSheet ChannelListCommands::sheet() const {
    ChannelSheet s;
    c_.grid->commitOpenEditor();
    s.model = window_.chosenModel();
    s.serial = c_.settings->SerialNO->text().toStdString();
    s.version = c_.settings->Version->text().toStdString();
    s.date = PrintDateText(today(), window_.language(), QLocale::system()).toStdString();
    s.settings = c_.settings->settings();
    s.grid = c_.grid->grid();
    return s;
}

// Called once after an accepted print dialog, and by the preview each time it asks for pages.
void ChannelListCommands::printSheet(QPrinter* printer) const {
    QTextDocument doc;
    doc.setHtml(Qs(ChannelSheetHtml(sheet(), window_.language())));
    doc.print(printer);
}

void ChannelListCommands::PrintTable_Click() {
    // HighResolution lays the sheet out at the printer's own resolution.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, window_.windowWidget());
    if (dialog.exec() == QDialog::Accepted) printSheet(&printer);
}

void ChannelListCommands::PrintPreview_Click() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, window_.windowWidget());
    // paintRequested hands over the preview's printer, so the sheet is laid out again each time
    // the preview repaints.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &ChannelListCommands::printSheet);
    preview.exec();
}

} // namespace zr
